#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QString>

// A Jet LIKE pattern compiled once, so that a query matching many rows reads
// the pattern only once. Letters compare by Unicode case folding.
class LikePattern {
public:
    // Throws DbError on a malformed pattern: an unterminated [ or a range such as [z-a].
    explicit LikePattern(const QString& pattern);

    bool matches(const QString& text) const;
    // True for a pattern such as "*" that every text matches.
    bool matchesAnything() const;

private:
    struct Element {
        enum class Kind { AnyRun, AnyOne, Digit, Literal, List };
        explicit Element(Kind k, char32_t f = 0) : kind(k), folded(f) {}
        Kind kind;
        char32_t folded = 0;                                // Literal
        bool negated = false;                               // List
        std::vector<std::pair<char32_t, char32_t>> ranges;  // List, single characters as lo == hi
    };

    void addList(const std::u32string& list, const QString& pattern);
    static bool matchesOne(const Element& e, char32_t c, char32_t folded);

    std::vector<Element> elements_;
};
