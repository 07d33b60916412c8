#include "data/Jet.h"

#include <memory>

#include <sqlite3.h>

#include "data/DbError.h"
#include "data/LikePattern.h"

namespace {

// The compiled pattern of one LIKE in one statement, kept by SQLite between rows
// and known again by its bytes, so that a row costs no conversion of the pattern.
struct CachedPattern {
    QByteArray pattern;
    QByteArray escape;
    LikePattern compiled;
};

void deleteCachedPattern(void* p) {
    delete static_cast<CachedPattern*>(p);
}

QByteArray argumentBytes(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArray::fromRawData(text, sqlite3_value_bytes(v));
}

QString argumentText(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

// SQL's ESCAPE character makes the next character plain; in Jet's terms that is
// a one-character list for the wildcards.
QString withEscapesResolved(const QString& pattern, const QString& escape) {
    if (escape.size() != 1) {
        throw DbError(QStringLiteral("ESCAPE expression must be a single character"));
    }
    QString jet;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != escape[0]) {
            jet += pattern[i];
            continue;
        }
        if (++i == pattern.size()) {
            throw DbError(QStringLiteral("Invalid pattern \"%1\": ends in its escape character")
                              .arg(pattern));
        }
        jet += escapeLikePattern(QString(pattern[i]));
    }
    return jet;
}

// like(pattern, text [, escape]), as SQLite calls it for text LIKE pattern.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QByteArray pattern = argumentBytes(argv[0]);
    const QByteArray escape = argc == 3 ? argumentBytes(argv[2]) : QByteArray();
    try {
        const auto* cached = static_cast<CachedPattern*>(sqlite3_get_auxdata(ctx, 0));
        if (cached && cached->pattern == pattern && cached->escape == escape) {
            sqlite3_result_int(ctx, cached->compiled.matchesAnything() ||
                                        cached->compiled.matches(argumentText(argv[1])));
            return;
        }
        const QString jet = QString::fromUtf8(pattern);
        auto fresh = std::make_unique<CachedPattern>(CachedPattern{
            QByteArray(pattern.constData(), pattern.size()),
            QByteArray(escape.constData(), escape.size()),
            LikePattern(argc == 3 ? withEscapesResolved(jet, QString::fromUtf8(escape)) : jet)});
        sqlite3_result_int(ctx, fresh->compiled.matches(argumentText(argv[1])));
        // SQLite may free it at once; it is not touched after this.
        sqlite3_set_auxdata(ctx, 0, fresh.release(), &deleteCachedPattern);
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

}  // namespace

QString quoteText(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
    // SQLite ends a statement at a NUL, even inside a quoted constant, so a NUL
    // is joined in as char(0).
    if (quoted.contains(QChar(0))) {
        quoted.replace(QChar(0), QLatin1String("' || char(0) || '"));
        quoted = QLatin1Char('(') + quoted + QLatin1Char(')');
    }
    return quoted;
}

QString fieldIs(const QString& field, const QString& text) {
    return QLatin1Char('[') + field + QStringLiteral("] = ") + quoteText(text);
}

QString fieldIsExactly(const QString& field, const QString& text) {
    // The first comparison lets SQLite use an index on the field (declared NOCASE); the
    // second compares the bytes.
    const QString is = fieldIs(field, text);
    return QLatin1Char('(') + is + QStringLiteral(" AND ") + is +
           QStringLiteral(" COLLATE BINARY)");
}

QString escapeLikePattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            escaped += QLatin1Char('[') + c + QLatin1Char(']');
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool jetLike(const QString& text, const QString& pattern) {
    return LikePattern(pattern).matches(text);
}

void registerJetFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    for (const int argc : {2, 3}) {
        if (sqlite3_create_function_v2(db, "like", argc, flags, nullptr, &likeFunction, nullptr,
                                       nullptr, nullptr) != SQLITE_OK) {
            throw DbError(QStringLiteral("Cannot install LIKE: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(db))));
        }
    }
}
