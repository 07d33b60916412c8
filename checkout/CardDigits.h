#pragma once

#include <QString>

// What the program keeps of a card number, in the file and on paper: its last four digits.
QString lastFourDigits(const QString& cardNumber);
