#pragma once

#include <QDate>

#include "ui/PrintedDocument.h"

class PlaceOrder;

// The customer's receipt for the order the place order form checks out: its lines and
// totals as the form shows them, the payment type, the card's last four digits and the
// confirmation number. Nothing more of the card ever goes on paper.
PrintedDocument receipt(const PlaceOrder& form, const QDate& printed);
