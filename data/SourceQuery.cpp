/*
 * Splits a record source into tokens and takes from them the table, the fields and whether the
 * source has a condition, throwing DbError for forms such as joins, DISTINCT or GROUP BY. The
 * constructor goes from left to right: field list, table, then the clauses. The queries are built
 * from the source's own text from the table name on, not from the tokens, so its conditions and
 * order reach SQLite as written. The same tokenizer serves to check that a find condition can be
 * put inside another query.
 */
#include "data/SourceQuery.h"

#include <vector>

#include "data/DbError.h"
#include "data/Statement.h"

namespace {

struct Token {
    enum class Kind { Word, Name, Text, Symbol };
    Kind kind;
    QString text;  // a Name without its brackets or quotes
    // Counts from the opening bracket or quote, so that text cut out of the source here still has
    // its name quoted.
    qsizetype start;
    // A ( and its ) both carry the depth outside them: in a(b) only b has depth 1.
    int depth;  // parentheses around it
};

// Digits count, so a number is a Word too. With $ included, $name comes as a single Word, which
// the check for parameters relies on.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A doubled quote stands for one and does not close: 'it''s' opened at 0 closes at 6. A ] cannot
// be doubled, so the first one closes. Gives -1 when nothing closes it.
qsizetype closingQuote(const QString& s, qsizetype open, QChar quote) {
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote && quote != u']') {
                ++i;
                continue;
            }
            return i;
        }
    }
    return -1;
}

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = s.indexOf(u'\n', i);
            i = end < 0 ? s.size() : end + 1;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? s.size() : end + 2;
        } else if (c == u'[' || c == u'"' || c == u'`' || c == u'\'') {
            const QChar quote = c == u'[' ? QChar(u']') : c;
            const qsizetype end = closingQuote(s, i, quote);
            if (end < 0) {
                throw DbError(QStringLiteral("Record source \"%1\": %2 without its closing %3")
                                  .arg(s, QString(c), QString(quote)));
            }
            QString inner = s.mid(i + 1, end - i - 1);
            if (quote != u']') {
                inner.replace(QString(2, quote), QString(quote));
            }
            const auto kind = c == u'\'' ? Token::Kind::Text : Token::Kind::Name;
            tokens.push_back({kind, inner, i, depth});
            i = end + 1;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < s.size() && isWordChar(s[end])) {
                ++end;
            }
            tokens.push_back({Token::Kind::Word, s.mid(i, end - i), i, depth});
            i = end;
        } else {
            if (c == u')') {
                --depth;
            }
            tokens.push_back({Token::Kind::Symbol, QString(c), i, depth});
            if (c == u'(') {
                ++depth;
            }
            ++i;
        }
    }
    return tokens;
}

// Matches unquoted words only, so [Order] stays a name and does not begin a clause.
bool isKeyword(const Token& t, const char* word) {
    return t.kind == Token::Kind::Word &&
           t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isKeyword(const Token& t, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (isKeyword(t, w)) {
            return true;
        }
    }
    return false;
}

// A string in single quotes is Text and no name, so FROM 'Orders' is refused.
bool isName(const Token& t) {
    return t.kind == Token::Kind::Name || t.kind == Token::Kind::Word;
}

bool isSymbol(const Token& t, char16_t c) {
    return t.kind == Token::Kind::Symbol && t.text == QChar(c);
}

[[noreturn]] void unsupported(const QString& source, const QString& why) {
    throw DbError(QStringLiteral("Record source \"%1\": %2").arg(source, why));
}

}  // namespace

SourceQuery::SourceQuery(const QString& source) : source_(source) {
    const std::vector<Token> tokens = tokenize(source);
    if (tokens.empty()) {
        unsupported(source, QStringLiteral("no table or query given"));
    }
    if (!isKeyword(tokens[0], "SELECT")) {
        // [Order Details] is one token and passes; without the brackets it would be two and is
        // refused.
        if (tokens.size() != 1 || !isName(tokens[0])) {
            unsupported(source, QStringLiteral("neither a table name nor a SELECT"));
        }
        // fromTail_ keeps its -1 here, by which isTableName() and rowQuery() know a bare table
        // name.
        table_ = tokens[0].text;
        allFields_ = true;
        coversTable_ = true;
        return;
    }

    std::size_t i = 1;
    if (i < tokens.size() && isKeyword(tokens[i], "DISTINCT")) {
        unsupported(source, QStringLiteral("DISTINCT does not give the rows of a table"));
    }
    if (i < tokens.size() && isKeyword(tokens[i], "ALL")) {
        ++i;
    }
    // The field list: * or plain field names, each perhaps with its table in front.
    std::vector<Token> item;
    // Name and Orders.Name pass, as do * and Orders.*; a + b has three tokens as well, but no dot
    // in the middle. An empty item, as between two commas, is not plain, so back() is not reached
    // on an empty list.
    auto takeItem = [&] {
        const bool star = !item.empty() && isSymbol(item.back(), u'*');
        const bool plain =
            item.size() == 1 || (item.size() == 3 && isName(item[0]) && isSymbol(item[1], u'.'));
        if (!plain || (!star && !isName(item.back()))) {
            unsupported(source, QStringLiteral("the field list may name only fields of the table"));
        }
        if (star) {
            allFields_ = true;
        } else {
            fieldNames_ << item.back().text;
        }
        item.clear();
    };
    // Commas and a FROM inside parentheses belong to the item, which then fails as not plain.
    for (; i < tokens.size() && !(tokens[i].depth == 0 && isKeyword(tokens[i], "FROM")); ++i) {
        if (tokens[i].depth == 0 && isSymbol(tokens[i], u',')) {
            takeItem();
        } else {
            item.push_back(tokens[i]);
        }
    }
    // The last field has no comma after it. With nothing between SELECT and FROM the item is empty
    // and refused here.
    takeItem();
    // A * anywhere in the list takes in the named fields, and fieldNames() is to be empty with
    // allFields().
    if (allFields_) {
        fieldNames_.clear();
    }

    // i stands on FROM, or at the end when there is none; the step forward is past the end then,
    // and the same message covers both.
    if (++i >= tokens.size() || !isName(tokens[i])) {
        unsupported(source, QStringLiteral("no table after FROM"));
    }
    table_ = tokens[i].text;
    // In SELECT Name FROM [Order Details] WHERE ID > 5 this is 17, the place of the bracket.
    fromTail_ = tokens[i].start;
    const std::size_t next = i + 1;
    // What stands between the table and the first clause can only be an alias or
    // a join: either would make the rows' keys ambiguous.
    std::size_t clause = next;
    while (clause < tokens.size() &&
           !(tokens[clause].depth == 0 &&
             isKeyword(tokens[clause], {"WHERE", "ORDER", "GROUP", "HAVING", "LIMIT", "UNION",
                                        "INTERSECT", "EXCEPT", "WINDOW"}))) {
        ++clause;
    }
    // Joins are looked for before aliases, so that Orders, Customers is refused for its second
    // table and not for a new name.
    for (std::size_t j = next; j < clause; ++j) {
        if (isSymbol(tokens[j], u',') ||
            isKeyword(tokens[j],
                      {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "OUTER"})) {
            unsupported(source, QStringLiteral("a query may read one table only"));
        }
    }
    if (clause != next) {
        // The last word before the clause is the name given: o in FROM Orders AS o WHERE.
        const Token& alias = tokens[clause - 1];
        unsupported(source, QStringLiteral("the table may not be given another name (%1); name "
                                           "it %2 throughout")
                                .arg(alias.text, table_));
    }
    // Only depth 0 counts: a subquery in parentheses within the condition may group or unite as it
    // likes.
    for (std::size_t j = clause; j < tokens.size(); ++j) {
        if (tokens[j].depth == 0 &&
            isKeyword(tokens[j], {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT"})) {
            unsupported(source, QStringLiteral("%1 does not give the rows of a table")
                                    .arg(tokens[j].text.toUpper()));
        }
    }
    coversTable_ = next == tokens.size() || isKeyword(tokens[next], "ORDER");
}

QString SourceQuery::keyQuery() const {
    return rowQuery(QStringLiteral("rowid"));
}

QString SourceQuery::rowQuery(const QString& columns) const {
    if (fromTail_ < 0) {
        // The table's own order, whichever index SQLite would rather read.
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(columns, quoteIdentifier(table_));
    }
    // The source is appended after arg() has run, so a %1 in one of its patterns is left as it is.
    // With rowid as the column, SELECT Name FROM Orders WHERE ID > 5 becomes SELECT rowid FROM
    // Orders WHERE ID > 5.
    return QStringLiteral("SELECT %1 FROM ").arg(columns) + source_.mid(fromTail_);
}

void requireSelfContainedCondition(const QString& condition) {
    std::vector<Token> tokens;
    try {
        tokens = tokenize(condition);
    } catch (const DbError&) {
        return;  // an unclosed quote; SQLite says so in its own words
    }
    int depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Quoted text is a token of another kind, so '?' passes. ?1 is caught by its question
        // mark, and a$b passes as its $ is not in front.
        const bool parameter = (t.kind == Token::Kind::Symbol &&
                                (t.text == u'?' || t.text == u':' || t.text == u'@')) ||
                               (t.kind == Token::Kind::Word && t.text.startsWith(u'$'));
        if (parameter) {
            throw DbError(QStringLiteral("a condition cannot hold a parameter"));
        }
        depth += isSymbol(t, u'(') ? 1 : isSymbol(t, u')') ? -1 : 0;
        // Checked at each token, not just at the end: a) OR (b adds up to 0, yet its first ) would
        // close a parenthesis of the query around it.
        if (depth < 0) {
            throw DbError(QStringLiteral("a ) without its ( in the condition"));
        }
    }
    if (depth > 0) {
        throw DbError(QStringLiteral("a ( without its ) in the condition"));
    }
}
