/*
 * Holds a field value in a variant and converts it on request. Each conversion switches on type(),
 * and a text that is no whole number is read as a real first and then rounded like one.
 */
#include "data/Value.h"

#include <cmath>

#include <QLocale>

namespace {

// The shortest text that reads back as the same number, without an exponent
// for the sizes money and quantities take.
QString realText(double v) {
    if (v == 0.0) {
        return QStringLiteral("0");  // also for -0
    }
    const double size = std::fabs(v);
    // So 12.5 gives "12.5", while 1e15 gives "1e+15".
    const char format = (size >= 1e15 || size < 1e-4) ? 'g' : 'f';
    return QString::number(v, format, QLocale::FloatingPointShortest);
}

}  // namespace

Value::Value(int v) : v_(std::int64_t(v)) {}
Value::Value(std::int64_t v) : v_(v) {}
Value::Value(double v) : v_(v) {}
Value::Value(const QString& v) : v_(v) {}
Value::Value(const char* v) : v_(QString::fromUtf8(v)) {}

Value::Type Value::type() const {
    // The enum lists its types in the order of the variant's alternatives; changing one order
    // without the other mislabels every value.
    return static_cast<Type>(v_.index());
}

QString Value::text() const {
    switch (type()) {
        case Type::Null:
            return {};
        case Type::Integer:
            return QString::number(std::get<std::int64_t>(v_));
        case Type::Real:
            return realText(std::get<double>(v_));
        case Type::Text:
            return std::get<QString>(v_);
    }
    return {};
}

std::int64_t Value::toInteger() const {
    switch (type()) {
        case Type::Null:
            return 0;
        case Type::Integer:
            return std::get<std::int64_t>(v_);
        case Type::Real: {
            const double real = std::get<double>(v_);
            // The limit lies just under the 64-bit maximum, beyond which llround has no defined
            // result; such reals, infinities and NaN give 0. Halves round away from zero: 2.5
            // gives 3.
            return std::isfinite(real) && std::fabs(real) < 9.2e18 ? std::llround(real) : 0;
        }
        case Type::Text: {
            const QString text = std::get<QString>(v_).trimmed();
            bool ok = false;
            const qlonglong whole = text.toLongLong(&ok);
            // Whole numbers are read directly, since a double loses digits above 2^53; "12.5"
            // fails here and becomes 13 by way of the real.
            return ok ? whole : Value(text.toDouble()).toInteger();
        }
    }
    return 0;
}

double Value::toReal() const {
    switch (type()) {
        case Type::Null:
            return 0.0;
        case Type::Integer:
            return double(std::get<std::int64_t>(v_));
        case Type::Real:
            return std::get<double>(v_);
        case Type::Text:
            return std::get<QString>(v_).trimmed().toDouble();
    }
    return 0.0;
}
