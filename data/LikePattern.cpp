/*
 * Compiles a LIKE pattern into a flat sequence of elements and tests texts against it. The
 * constructor walks the pattern by code point, folding literals and handing each bracketed list to
 * addList. matches turns the text into code points too, then runs two positions, one in the text
 * and one in the elements, asking matchesOne about single characters.
 */
#include "data/LikePattern.h"

#include <QChar>

#include "data/DbError.h"

namespace {

// Joins each surrogate pair into one code point, so that ? takes a character beyond U+FFFF whole.
// A surrogate without its partner passes through as its own value.
std::u32string codePoints(const QString& s) {
    std::u32string chars;
    chars.reserve(std::size_t(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            chars.push_back(QChar::surrogateToUcs4(s[i], s[i + 1]));
            ++i;
        } else {
            chars.push_back(s[i].unicode());
        }
    }
    return chars;
}

bool inList(char32_t c, const std::vector<std::pair<char32_t, char32_t>>& ranges) {
    for (const auto& [lo, hi] : ranges) {
        if (c >= lo && c <= hi) {
            return true;
        }
    }
    return false;
}

}  // namespace

LikePattern::LikePattern(const QString& pattern) {
    const std::u32string chars = codePoints(pattern);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == U'*') {
            // Stars side by side collapse into one element, so that matchesAnything recognises
            // "**" as well as "*".
            if (elements_.empty() || elements_.back().kind != Element::Kind::AnyRun) {
                elements_.emplace_back(Element::Kind::AnyRun);
            }
        } else if (c == U'?') {
            elements_.emplace_back(Element::Kind::AnyOne);
        } else if (c == U'#') {
            elements_.emplace_back(Element::Kind::Digit);
        } else if (c == U'[') {
            // The first ] closes the list, and *, ? and # inside it are plain characters: [*]
            // matches a star.
            const std::size_t close = chars.find(U']', i + 1);
            if (close == std::u32string::npos) {
                throw DbError(QStringLiteral("Invalid pattern \"%1\": [ without ]").arg(pattern));
            }
            addList(chars.substr(i + 1, close - i - 1), pattern);
            i = close;
        } else {
            elements_.emplace_back(Element::Kind::Literal, QChar::toCaseFolded(c));
        }
    }
}

bool LikePattern::matchesAnything() const {
    return elements_.size() == 1 && elements_.front().kind == Element::Kind::AnyRun;
}

// [abc], [a-z], [!abc]; an empty list [] stands for no character at all.
void LikePattern::addList(const std::u32string& list, const QString& pattern) {
    if (list.empty()) {
        return;
    }
    Element e(Element::Kind::List);
    std::size_t i = 0;
    // A lone ! is an ordinary character, so [!] matches an exclamation mark.
    if (list[0] == U'!' && list.size() > 1) {
        e.negated = true;
        i = 1;
    }
    for (; i < list.size(); ++i) {
        const char32_t lo = list[i];
        // A hyphen makes a range only with a character on both sides: a-c-e gives the range a to
        // c, then - and e as single characters.
        if (i + 2 < list.size() && list[i + 1] == U'-') {
            const char32_t hi = list[i + 2];
            // The ends compare by code point, without folding, so [a-Z] is refused too: a is 97, Z
            // is 90.
            if (hi < lo) {
                throw DbError(
                    QStringLiteral("Invalid pattern \"%1\": the range %2-%3 runs backwards")
                        .arg(pattern, QString::fromUcs4(&lo, 1), QString::fromUcs4(&hi, 1)));
            }
            e.ranges.emplace_back(lo, hi);
            i += 2;
        } else {
            e.ranges.emplace_back(lo, lo);
        }
    }
    elements_.push_back(std::move(e));
}

bool LikePattern::matchesOne(const Element& e, char32_t c, char32_t folded) {
    switch (e.kind) {
        case Element::Kind::AnyOne:
            return true;
        case Element::Kind::Digit:
            return c >= U'0' && c <= U'9';
        case Element::Kind::Literal:
            return folded == e.folded;
        case Element::Kind::List: {
            // Range ends keep their case, so the character is tried in each form: q falls into
            // [A-Z] only as Q. Negation comes after all four tests, so [!a] rejects A as well.
            const bool found = inList(c, e.ranges) || inList(folded, e.ranges) ||
                               inList(QChar::toUpper(c), e.ranges) ||
                               inList(QChar::toLower(c), e.ranges);
            return found != e.negated;
        }
        case Element::Kind::AnyRun:
            break;
    }
    return false;
}

// Every element but * takes exactly one character, so the classic scan that
// backtracks only to the last * is enough: at most text length times pattern length.
bool LikePattern::matches(const QString& text) const {
    const std::u32string chars = codePoints(text);
    const std::size_t n = std::size_t(chars.size());
    const std::size_t m = elements_.size();
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t starP = m + 1;  // none yet
    std::size_t starT = 0;
    while (t < n) {
        if (p < m && elements_[p].kind == Element::Kind::AnyRun) {
            starP = ++p;
            starT = t;
            continue;
        }
        if (p < m && matchesOne(elements_[p], chars[t], QChar::toCaseFolded(chars[t]))) {
            ++p;
            ++t;
            continue;
        }
        if (starP > m) {
            return false;
        }
        // The last * takes one more character and the rest is tried again. For *ab on aab, a
        // matches at 0 but b fails at 1, so starT becomes 1 and ab matches from there.
        p = starP;
        t = ++starT;
    }
    while (p < m && elements_[p].kind == Element::Kind::AnyRun) {
        ++p;
    }
    return p == m;
}
