#pragma once

#include <cstdint>

#include <QString>

// Customer and order numbers end in a sequence of at least two digits after their prefix:
// the four characters of a customer's names, or a customer number and "-".

// The sequence of a stored number that starts with prefix, in any case: the whole number
// its digits after the prefix form; 0 for a number not of that shape, and beyond every
// sequence for digits too many to read, so that such a number is never exceeded.
std::int64_t sequenceOf(const QString& number, const QString& prefix);

// The sequence as a number ends in: at least two digits.
QString sequenceText(std::int64_t sequence);
