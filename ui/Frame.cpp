/*
 * Constructs the group box and its Control part from an empty value.
 */
#include "ui/Frame.h"

Frame::Frame(QWidget* parent) : QGroupBox(parent), Control({}) {}
