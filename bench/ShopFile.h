#pragma once

#include <vector>

#include <QString>

// What a generated shop holds: customers with names drawn as a real town's are
// (a few common surnames, a long tail of rare ones), their orders in every state,
// and a few accounts that order very often, whose lines are spread evenly through
// the table.
struct ShopSize {
    int customers = 0;
    int lines = 0;
    std::vector<int> heavyAccountLines;  // lines of each heavy account, within lines
};

// Makes a working folder at dir (the sample folder, then the shop's rows), the
// same rows for the same size on every run. Throws std::runtime_error.
void makeShopFolder(const QString& dir, const ShopSize& size);

// The customer number of the i-th heavy account.
QString heavyAccountNumber(int i);
