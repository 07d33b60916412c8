// libFuzzer target for the texts that become SQL: quoting, Jet's LIKE, and
// conditions handed to FindFirst/FindNext. Every input either passes all the
// checks below or aborts with the reason, so libFuzzer keeps it as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include "data/Database.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "data/Statement.h"
#include "tools/OrderSchema.h"

namespace {

// The detail as printable ASCII: other UTF-16 units as \uXXXX.
std::string printable(const QString& s) {
    std::string out;
    for (const QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            out += char(c.unicode());
        } else if (c == u'\n') {
            // Line breaks are kept and indented, so the found and expected lists of a failed find
            // stay on lines of their own.
            out += "\n  ";
        } else {
            // A backslash, the u, four hex digits and the closing NUL take 7 bytes, so any UTF-16
            // unit fits.
            char unit[8];
            std::snprintf(unit, sizeof unit, "\\u%04x", unsigned(c.unicode()));
            out += unit;
        }
    }
    return out;
}

// Being noreturn, it lets callers go on as if the check held: checkStructuredFind() dereferences
// found right after failing on an empty one.
[[noreturn]] void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "FAILED: %s\n  %s\n", what, printable(detail).c_str());
    std::abort();
}

// ---- texts ------------------------------------------------------------------

// Mostly UTF-8 (what a text box gives), sometimes raw UTF-16 units, so that
// lone surrogates reach the code too.
QString takeText(FuzzedDataProvider& in, std::size_t maxBytes = 64) {
    const bool raw = in.ConsumeBool();
    const std::string bytes = in.ConsumeRandomLengthString(maxBytes);
    if (!raw) {
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    QString s;
    // Two bytes make one unit, low byte first: 41 00 gives A, and 00 D8 gives the lone surrogate
    // U+D800. An odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        s += QChar(char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8));
    }
    return s;
}

// What survives a trip through UTF-8, the form SQLite holds texts in.
QString throughUtf8(const QString& s) {
    // A lone surrogate does not come back as itself, so comparing the result with the input tells
    // whether SQLite can hold the text unchanged.
    return QString::fromUtf8(s.toUtf8());
}

// ---- a LIKE written from the documented rules, matched by dynamic programming --

struct RefElement {
    // Run takes any number of characters, even none; the other kinds take exactly one. c matters
    // for Literal alone, negated and ranges for List alone. Ranges include both ends, and a single
    // listed character is stored as a range from itself to itself.
    enum Kind { Run, One, Digit, Literal, List };
    RefElement(Kind k, char32_t ch = 0) : kind(k), c(ch) {}
    Kind kind;
    char32_t c;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

// Splits a text into code points, so a surrogate pair counts as one character for ? and for lists.
// A surrogate without its partner stays as a unit of its own.
std::u32string units(const QString& s) {
    std::u32string out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        } else {
            out += s[i].unicode();
        }
    }
    return out;
}

// Turns a pattern into elements for refLike(). The result is nullopt for a malformed pattern,
// meaning a [ that is never closed or a range that runs backwards, such as [z-a].
std::optional<std::vector<RefElement>> refParse(const QString& pattern) {
    const std::u32string p = units(pattern);
    std::vector<RefElement> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        switch (p[i]) {
            case U'*':
                out.push_back({RefElement::Run});
                break;
            case U'?':
                out.push_back({RefElement::One});
                break;
            case U'#':
                out.push_back({RefElement::Digit});
                break;
            case U'[': {
                std::size_t j = i + 1;
                // The first ] closes the list, so a ] cannot be a member of it.
                while (j < p.size() && p[j] != U']') {
                    ++j;
                }
                if (j == p.size()) {
                    return std::nullopt;
                }
                std::u32string list = p.substr(i + 1, j - i - 1);
                // Leaves i on the closing bracket; the loop's own increment then steps past it.
                // This has to come before the break for an empty list, or its ] would be read
                // again as a literal.
                i = j;
                if (list.empty()) {
                    break;  // [] takes no character
                }
                RefElement e{RefElement::List};
                // A lone ! is an ordinary member: [!] matches an exclamation mark, while [!a]
                // matches any character but a.
                if (list.size() > 1 && list[0] == U'!') {
                    e.negated = true;
                    list.erase(0, 1);
                }
                for (std::size_t k = 0; k < list.size(); ++k) {
                    // A hyphen makes a range only with a character on both sides. In [a-c-e] the
                    // first three form a range from a to c, k moves past them, and the second
                    // hyphen and the e are then members by themselves.
                    if (k + 2 < list.size() && list[k + 1] == U'-') {
                        if (list[k + 2] < list[k]) {
                            return std::nullopt;
                        }
                        e.ranges.emplace_back(list[k], list[k + 2]);
                        k += 2;
                    } else {
                        e.ranges.emplace_back(list[k], list[k]);
                    }
                }
                out.push_back(e);
                break;
            }
            default:
                out.push_back({RefElement::Literal, p[i]});
        }
    }
    return out;
}

bool refOne(const RefElement& e, char32_t c) {
    const char32_t folded = QChar::toCaseFolded(c);
    switch (e.kind) {
        case RefElement::One:
            return true;
        case RefElement::Digit:
            return c >= U'0' && c <= U'9';
        case RefElement::Literal:
            return folded == QChar::toCaseFolded(e.c);
        case RefElement::List: {
            bool in = false;
            // A range cannot be case-folded as a whole, so the text's character is tried in its
            // several cases instead: B is found in [a-c] through its folded form b.
            for (const char32_t x : {c, folded, QChar::toUpper(c), QChar::toLower(c)}) {
                for (const auto& [lo, hi] : e.ranges) {
                    in = in || (x >= lo && x <= hi);
                }
            }
            // For a negated list the answer is turned round: with [!a-c], B is in the ranges, so
            // it does not match.
            return in != e.negated;
        }
        // A run is not a one-character element; refLike() deals with it before calling here.
        case RefElement::Run:
            break;
    }
    return false;
}

bool refLike(const QString& text, const std::vector<RefElement>& pattern) {
    const std::u32string t = units(text);
    const std::size_t n = t.size();
    const std::size_t m = pattern.size();
    // can[j][i]: pattern from j matches text from i
    std::vector<std::vector<char>> can(m + 1, std::vector<char>(n + 1, 0));
    // An exhausted pattern matches an exhausted text, and the rest of that last row stays 0
    // because leftover text is no match.
    can[m][n] = 1;
    // Both loops run backwards because a cell depends on the next pattern row and, for a run, on
    // the next cell of its own row.
    for (std::size_t j = m; j-- > 0;) {
        for (std::size_t i = n + 1; i-- > 0;) {
            if (pattern[j].kind == RefElement::Run) {
                // The run either takes nothing more, or takes t[i] and stays in force. For a* on
                // ab, the run's row is true at the end of the text, hence also before b, and the
                // literal a then makes can[0][0] true.
                can[j][i] = can[j + 1][i] || (i < n && can[j][i + 1]);
            } else {
                can[j][i] = i < n && refOne(pattern[j], t[i]) && can[j + 1][i + 1];
            }
        }
    }
    return can[0][0];
}

// ---- the small table ------------------------------------------------------------

constexpr const char* kFields[] = {"customer_number", "first_name", "last_name", "city"};
// Has to equal the number of names in kFields. The same index picks the name there, the entry in
// Row::field and the column of the SELECT in fixture(), so the three orders must agree.
constexpr int kFieldCount = 4;

// An empty optional stands for SQL NULL, which the conditions treat differently from an empty
// text.
struct Row {
    std::optional<QString> field[kFieldCount];
};

std::optional<QStringList> findAll(Recordset& rs, const QString& condition);

// The state shared by all inputs. The expected results are worked out from rows and the two order
// lists, so they hold only while the table stays as it was filled.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::map<QString, Row> rows;             // by customer number
    std::shared_ptr<Recordset> wholeTable;   // finds by one query over the table
    std::shared_ptr<Recordset> partOfTable;  // finds by testing record after record
    QStringList wholeOrder, partOrder;       // the customer numbers as each lists them
    std::int64_t changes = 0;
};

Fixture& fixture() {
    // Built on the first call and kept until the process ends. Nothing called in this initialiser
    // may call fixture() itself, since re-entering the initialisation of a static is undefined
    // behaviour.
    static Fixture* f = [] {
        auto* fx = new Fixture;
        const QString path = fx->dir.filePath(QStringLiteral("olv.mdb"));
        createOrderDatabaseFile(path, false);
        fx->db = Database::open(path, Database::Access::Exclusive);
        // The rows mix quotes, LIKE wildcards, NULL beside empty texts, letters outside ASCII, an
        // embedded NUL and %1 markers, so that generated conditions have such values to meet.
        fx->db->execute(QStringLiteral(R"sql(
INSERT INTO cidb (customer_number, first_name, last_name, city) VALUES
  ('SMIJ01', 'JOHN', 'SMITH', 'BOSTON'),
  ('SMIA01', 'Anna', 'smithers', 'Denver'),
  ('ONEP01', 'PAT', 'O''NEIL', NULL),
  ('ELOD01', 'Élodie', 'ÉLODIE', 'Zürich'),
  ('EMPT01', '', '', ''),
  ('STAR01', 'A*B?[C]#1', '100% _x_', '--'),
  ('EMOJ01', '😀 SMILE', 'İSTANBUL', 'STRAẞE'),
  ('NULL01', NULL, 'A' || char(0) || 'B', 'x''y'''),
  ('%1XJ01', '%3 OFF', '%2%1', '%');
)sql"));
        // The model rows are read back from the database, so they hold the texts as stored and not
        // a second copy typed in here.
        Statement read(fx->db->handle(),
                       QStringLiteral("SELECT customer_number, first_name, last_name, city "
                                      "FROM cidb ORDER BY rowid"));
        while (read.step()) {
            Row r;
            for (int i = 0; i < kFieldCount; ++i) {
                const Value v = read.column(i);
                if (!v.isNull()) {
                    r.field[i] = v.text();
                }
            }
            // Safe to dereference for the rows inserted above, as each has a customer number.
            fx->rows[*r.field[0]] = r;
        }
        fx->wholeTable = fx->db->OpenRecordset(QStringLiteral("cidb"));
        fx->partOfTable = fx->db->OpenRecordset(
            QStringLiteral("SELECT * FROM cidb WHERE customer_number <> '' ORDER BY rowid"));
        // The condition 1 is true for any record, so this lists the whole recordset in its own
        // order, which later finds are expected to follow.
        fx->wholeOrder = *findAll(*fx->wholeTable, QStringLiteral("1"));
        fx->partOrder = *findAll(*fx->partOfTable, QStringLiteral("1"));
        // Taken after the inserts, so a different total later on means that a find has written
        // something.
        fx->changes = sqlite3_total_changes64(fx->db->handle());
        return fx;
    }();
    return *f;
}

// ---- checks on texts --------------------------------------------------------------

void checkQuoting(const QString& text) {
    const QString quoted = quoteText(text);
    std::optional<Statement> select;
    try {
        select.emplace(fixture().db->handle(), QStringLiteral("SELECT ") + quoted);
    } catch (const DbError& e) {
        fail("a quoted text is not one SQL value", quoted + " : " + e.message());
    }
    // A quote that ended the text early could add a column, as 'a','b' would, so exactly one
    // column and a row are required.
    if (select->columnCount() != 1 || !select->step()) {
        fail("a quoted text is not one SQL value", quoted);
    }
    const QString back = select->column(0).text();
    if (back != throughUtf8(text)) {
        fail("a quoted text reads back changed", quoted + " -> " + back);
    }
}

bool likeThroughSql(const QString& text, const QString& patternExpression,
                    const QString& escape = QString()) {
    // Joined with + because generated text may itself contain %1, which a chain of arg() calls
    // could take for a place marker.
    QString sql =
        QStringLiteral("SELECT ") + quoteText(text) + QStringLiteral(" LIKE ") + patternExpression;
    // A null escape, the default argument, leaves the ESCAPE clause out altogether.
    if (!escape.isNull()) {
        sql += QStringLiteral(" ESCAPE ") + quoteText(escape);
    }
    Statement select(fixture().db->handle(), sql);
    if (!select.step()) {
        fail("LIKE gave no row", sql);
    }
    return select.column(0).toInteger() != 0;
}

void checkLike(const QString& text, const QString& pattern, const QString& piece) {
    // Holds jetLike(), the reference matcher and LIKE inside SQLite against each other. An empty
    // optional means the pattern was refused, so the first comparison is about refusal alone and
    // the next about the match.
    const auto reference = refParse(pattern);
    std::optional<bool> direct;
    try {
        direct = jetLike(text, pattern);
    } catch (const DbError&) {
    }
    if (direct.has_value() != reference.has_value()) {
        fail(direct ? "a malformed pattern was accepted" : "a sound pattern was refused", pattern);
    }
    if (direct && *direct != refLike(text, *reference)) {
        fail("jetLike disagrees with the reference", text + " LIKE " + pattern);
    }
    // The same inside SQLite, where a malformed pattern is an error of the statement.
    std::optional<bool> inSql;
    try {
        inSql = likeThroughSql(text, quoteText(pattern));
    } catch (const DbError&) {
    }
    // Two refusals compare as equal. Texts that UTF-8 changes are left out, since SQLite would see
    // a different text or pattern than jetLike() did.
    if (inSql != direct && throughUtf8(text) == text && throughUtf8(pattern) == pattern) {
        fail("LIKE in SQL disagrees with jetLike", text + " LIKE " + pattern);
    }

    // A text escaped into a pattern matches itself, and any text holding it.
    const QString escapedText = escapeLikePattern(text);
    // There is no try block here: an escaped text has to be a sound pattern, and a DbError would
    // go uncaught and end the run as a crash.
    if (!jetLike(text, escapedText)) {
        fail("an escaped text does not match itself", text + " LIKE " + escapedText);
    }
    const QString around = text + piece + text;
    // (Lone surrogates at the seams would pair up into other characters.)
    const bool seamless = units(around) == units(text) + units(piece) + units(text);
    if (seamless &&
        !jetLike(around, QLatin1Char('*') + escapeLikePattern(piece) + QLatin1Char('*'))) {
        fail("an escaped piece is not found in a text holding it", around + " / " + piece);
    }
    // SQL's ESCAPE gives the same as Jet's brackets.
    const QString bang = QStringLiteral("!");
    QString sqlEscaped;
    for (const QChar c : piece) {
        // The escape character needs escaping as well, so the piece 5*! becomes 5!*!! before the
        // surrounding stars are added.
        sqlEscaped +=
            (c == u'*' || c == u'?' || c == u'#' || c == u'[' || c == u'!') ? bang + c : QString(c);
    }
    if (seamless && throughUtf8(around) == around && throughUtf8(piece) == piece &&
        !likeThroughSql(around, quoteText(QLatin1Char('*') + sqlEscaped + QLatin1Char('*')),
                        bang)) {
        fail("an ESCAPE'd piece is not found in a text holding it", around + " / " + piece);
    }
}

// ---- conditions -------------------------------------------------------------------

// SQL's three values.
enum class Truth { False, True, Unknown };

// False decides an AND even beside Unknown; without a False, one Unknown leaves the result
// Unknown.
Truth both(Truth a, Truth b) {
    if (a == Truth::False || b == Truth::False) {
        return Truth::False;
    }
    return a == Truth::True && b == Truth::True ? Truth::True : Truth::Unknown;
}

// The mirror image of both(): a single True decides an OR, even beside Unknown.
Truth either(Truth a, Truth b) {
    if (a == Truth::True || b == Truth::True) {
        return Truth::True;
    }
    return a == Truth::False && b == Truth::False ? Truth::False : Truth::Unknown;
}

// Unknown stays Unknown, so a row with a NULL city is found neither by a comparison on city nor by
// its NOT.
Truth negate(Truth a) {
    return a == Truth::Unknown ? a : (a == Truth::True ? Truth::False : Truth::True);
}

// COLLATE NOCASE: ASCII letters only, everything else byte for byte; as
// SQLite's own, it stops comparing at a NUL both texts hold in one place.
bool equalNoCase(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8().toLower();  // QByteArray lowers ASCII only
    const QByteArray y = b.toUtf8().toLower();
    // Lengths are compared first, in UTF-8 bytes, so a shared NUL makes two texts equal only when
    // they are equally long.
    if (x.size() != y.size()) {
        return false;
    }
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x[i] != y[i]) {
            return false;
        }
        // With A, NUL, B against a, NUL, C the comparison ends at the NUL, and the two count as
        // equal.
        if (x[i] == '\0') {
            return true;
        }
    }
    return true;
}

// A condition as SQL text, with what it means for a row.
struct Condition {
    QString sql;
    std::function<Truth(const Row&)> meets;
    bool sound = true;  // false when a pattern in it is malformed
};

// Builds a random condition together with a function that predicts its result. Kinds 0 to 3 are
// comparisons, 4 is NOT, 5 and 6 are AND, 7 is OR. At depth 0 only comparisons are drawn, which
// ends the recursion: a start at 3 gives at most 8 of them.
Condition takeCondition(FuzzedDataProvider& in, int depth) {
    const int kind = in.ConsumeIntegralInRange(0, depth > 0 ? 7 : 3);
    if (kind <= 3) {
        const int f = in.ConsumeIntegralInRange(0, kFieldCount - 1);
        const QString field = QLatin1String(kFields[f]);
        QString value = takeText(in, 24);
        // Sometimes a value that is in the table, so that finds also succeed.
        if (in.ConsumeBool()) {
            const auto& rows = fixture().rows;
            auto row = rows.begin();
            std::advance(row, in.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1));
            // Where the chosen row holds NULL, the generated value is kept.
            value = row->second.field[f].value_or(value);
        }
        // f is captured by value because the function in Condition::meets outlives this call.
        const auto fieldOf = [f](const Row& r) { return r.field[f]; };
        if (kind == 0 || kind == 1) {
            const bool equal = kind == 0;
            return {equal ? fieldIs(field, value)
                          : QLatin1Char('[') + field + QStringLiteral("] <> ") + quoteText(value),
                    [=](const Row& r) {
                        const auto v = fieldOf(r);
                        if (!v) {
                            // A comparison with NULL is neither true nor false, for <> just as for
                            // =.
                            return Truth::Unknown;
                        }
                        // Comparing with equal turns the answer round for <>: texts that match
                        // give True for kind 0 and False for kind 1.
                        return equalNoCase(*v, value) == equal ? Truth::True : Truth::False;
                    }};
        }
        // Kind 2 uses the value as a pattern as it stands, so it may be malformed; kind 3 escapes
        // it and looks for it anywhere in the field.
        const QString pattern =
            kind == 2 ? value : QLatin1Char('*') + escapeLikePattern(value) + QLatin1Char('*');
        // The reference reads the pattern as SQLite receives it, after UTF-8 has replaced any lone
        // surrogates.
        const auto ref = refParse(throughUtf8(pattern));
        Condition c{QLatin1Char('[') + field + QStringLiteral("] LIKE ") + quoteText(pattern),
                    [=](const Row& r) {
                        const auto v = fieldOf(r);
                        if (!v || !ref) {
                            return Truth::Unknown;
                        }
                        return refLike(*v, *ref) ? Truth::True : Truth::False;
                    },
                    ref.has_value()};
        return c;
    }
    if (kind == 4) {
        Condition inner = takeCondition(in, depth - 1);
        return {QStringLiteral("NOT (") + inner.sql + QLatin1Char(')'),
                [m = inner.meets](const Row& r) { return negate(m(r)); }, inner.sound};
    }
    // Taken in two statements because the order in which function arguments are evaluated is not
    // fixed, and the same input must give the same condition again.
    Condition a = takeCondition(in, depth - 1);
    Condition b = takeCondition(in, depth - 1);
    const bool isAnd = kind != 7;
    const QString joined =
        a.sql + (isAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + b.sql;
    // The brackets keep the grouping when this becomes part of a larger condition; without them an
    // OR inside an AND would bind differently from the prediction.
    return {QLatin1Char('(') + joined + QLatin1Char(')'),
            [=, ma = a.meets, mb = b.meets](const Row& r) {
                return isAnd ? both(ma(r), mb(r)) : either(ma(r), mb(r));
            },
            a.sound && b.sound};
}

// Every record a find loop visits, by customer number; nullopt when the find threw.
std::optional<QStringList> findAll(Recordset& rs, const QString& condition) {
    QStringList found;
    try {
        // The recordsets are shared between inputs, so the position left by an earlier find is
        // reset first.
        rs.MoveFirst();
        for (rs.FindFirst(condition); !rs.NoMatch(); rs.FindNext(condition)) {
            const QString number = rs.Fields(QStringLiteral("customer_number")).text();
            // The fixture inserts nine rows, so a list this long means FindNext() keeps coming
            // back to records already visited.
            if (found.size() > 64) {
                fail("a find loop does not end", condition);
            }
            found << number;
        }
    } catch (const DbError&) {
        // Records found before the error are dropped, so a caller sees either a complete list or
        // none.
        return std::nullopt;
    }
    return found;
}

void checkUnchanged(const QString& condition) {
    const auto& fx = fixture();
    if (sqlite3_total_changes64(fx.db->handle()) != fx.changes) {
        fail("a find wrote to the database", condition);
    }
}

void checkStructuredFind(FuzzedDataProvider& in) {
    const Condition c = takeCondition(in, 3);
    auto& fx = fixture();
    for (Recordset* rs : {fx.wholeTable.get(), fx.partOfTable.get()}) {
        QStringList expected;
        // Follows the recordset's own order, because the lists are compared position by position.
        for (const QString& number : rs == fx.wholeTable.get() ? fx.wholeOrder : fx.partOrder) {
            // Unknown counts as no match, just as in a WHERE clause.
            if (c.meets(fx.rows.at(number)) == Truth::True) {
                expected << number;
            }
        }
        const auto found = findAll(*rs, c.sql);
        if (!c.sound) {
            continue;  // an error or a result, but no crash
        }
        if (!found) {
            fail("a sound condition was refused", c.sql);
        }
        if (*found != expected) {
            fail("a find loop visited the wrong records",
                 c.sql + QStringLiteral("\n  found: ") + found->join(u',') +
                     QStringLiteral("\n  expected: ") + expected.join(u','));
        }
    }
    checkUnchanged(c.sql);
}

// Any text at all as a condition: an error or the same records through both ways
// of finding, and never a write.
void checkRawFind(const QString& condition) {
    auto& fx = fixture();
    auto whole = findAll(*fx.wholeTable, condition);
    auto part = findAll(*fx.partOfTable, condition);
    if (whole && part) {  // the two list the table in different orders
        whole->sort();
        part->sort();
    }
    // Lists are compared only when both finds gave one. If either threw, the check for writes
    // below is all that remains.
    if (whole && part && *whole != *part) {
        fail("the two ways of finding disagree",
             condition + QStringLiteral("\n  whole table: ") + whole->join(u',') +
                 QStringLiteral("\n  record by record: ") + part->join(u','));
    }
    checkUnchanged(condition);
}

}  // namespace

// The first choice drawn from the input picks the family of checks, and the rest of the bytes feed
// it. A check that fails does not return, so reaching the end means the input passed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            // Drawn one after another in separate statements, so a saved input yields the same
            // three texts when it is run again.
            const QString text = takeText(in);
            const QString pattern = takeText(in);
            const QString piece = takeText(in, 16);
            checkQuoting(text);
            checkLike(text, pattern, piece);
            break;
        }
        case 1:
            checkStructuredFind(in);
            break;
        default: {
            // The remaining bytes go in whole as one condition, without the length limits that
            // takeText() sets.
            const std::string rest = in.ConsumeRemainingBytesAsString();
            checkRawFind(QString::fromUtf8(rest.data(), qsizetype(rest.size())));
            break;
        }
    }
    return 0;
}
