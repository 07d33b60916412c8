#pragma once

#include <cstdint>
#include <variant>

#include <QString>

// One field value as the engine hands it to the forms: nothing, a whole number,
// a real number or a text, with the plain text form a text box shows.
class Value {
public:
    enum class Type { Null, Integer, Real, Text };

    Value() = default;
    Value(int v);
    Value(std::int64_t v);
    Value(double v);
    Value(const QString& v);
    Value(const char* v);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }

    // "10", "12.5", "-1", the text itself; empty for null.
    QString text() const;
    // Numbers as they are (a real rounds to the nearest whole number); a text is read
    // as a number (0 when it is none); null is 0.
    std::int64_t toInteger() const;
    double toReal() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString> v_;
};
