/*
 * Wraps one prepared SQLite statement. Values are bound, step() moves from row to row until it
 * returns false, and the column functions read the row it stands on; restart() readies it for new
 * values. A failed prepare, bind or step becomes a DbError, except in tryStep(), which hands the
 * code back. The message comes from the connection, so it is taken before another call can replace
 * it.
 */
#include "data/Statement.h"

#include <sqlite3.h>

#include "data/DbError.h"

namespace {

QString reason(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

DbError refusal(sqlite3* db) {
    return DbError(reason(db), sqlite3_extended_errcode(db));
}

// Semicolons count as blanks, so SELECT 1; ; is one statement, while a comment after the semicolon
// is not blank.
bool onlyBlanks(const char* text) {
    for (; *text != '\0'; ++text) {
        if (!QChar::isSpace(static_cast<unsigned char>(*text)) && *text != ';') {
            return false;
        }
    }
    return true;
}

}  // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    // Needs a name of its own: tail points into these bytes and is read at the end of the
    // constructor.
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail);
    // Owned before the checks, so that the statement is finalized when one of them throws.
    stmt_.reset(raw);
    if (rc != SQLITE_OK) {
        throw refusal(db);
    }
    // SQLite reports success without a statement for text that is empty or only a comment.
    if (!stmt_) {
        throw DbError(QStringLiteral("empty statement"));
    }
    if (!onlyBlanks(tail)) {
        throw DbError(QStringLiteral("more than one statement in \"%1\"").arg(sql));
    }
}

void Statement::restart() {
    sqlite3_reset(stmt_.get());  // its code repeats the last step's, already reported
    // A reset alone keeps the bound values; cleared, a parameter that is not bound again is null.
    sqlite3_clear_bindings(stmt_.get());
}

void Statement::bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    switch (value.type()) {
        case Value::Type::Null:
            rc = sqlite3_bind_null(stmt_.get(), index);
            break;
        case Value::Type::Integer:
            rc = sqlite3_bind_int64(stmt_.get(), index, value.toInteger());
            break;
        case Value::Type::Real:
            rc = sqlite3_bind_double(stmt_.get(), index, value.toReal());
            break;
        case Value::Type::Text: {
            const QByteArray utf8 = value.text().toUtf8();
            // SQLITE_TRANSIENT has SQLite copy the bytes, as utf8 is gone after this case.
            rc = sqlite3_bind_text64(stmt_.get(), index, utf8.constData(),
                                     sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
    }
    if (rc != SQLITE_OK) {
        throw refusal(db_);
    }
}

void Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_.get(), index, value) != SQLITE_OK) {
        throw refusal(db_);
    }
}

int Statement::tryStep() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc != SQLITE_ROW) {
        sqlite3_reset(stmt_.get());
    }
    return rc;
}

// Resets itself at the end and on failure, but not on a row: a caller that stops early has to call
// restart() before it binds again.
bool Statement::step() {
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    // The message belongs to this step until the reset; take it first.
    const QString message = reason(db_);
    const int code = sqlite3_extended_errcode(db_);
    sqlite3_reset(stmt_.get());
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw DbError(message, code);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_.get());
}

Value Statement::column(int index) const {
    switch (columnType(index)) {
        case SQLITE_INTEGER:
            return Value(columnInteger(index));
        case SQLITE_FLOAT:
            return Value(columnReal(index));
        case SQLITE_NULL:
            return Value();
        default:
            return Value(QString::fromUtf8(columnText(index)));
    }
}

std::int64_t Statement::columnInteger(int index) const {
    return sqlite3_column_int64(stmt_.get(), index);
}

int Statement::columnType(int index) const {
    return sqlite3_column_type(stmt_.get(), index);
}

double Statement::columnReal(int index) const {
    return sqlite3_column_double(stmt_.get(), index);
}

// The view holds only until the statement is stepped or reset; a null gives an empty one.
QByteArrayView Statement::columnText(int index) const {
    // The text first: its length is only known once SQLite has made it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), index));
    return QByteArrayView(text, sqlite3_column_bytes(stmt_.get(), index));
}

void executeSql(sqlite3* db, const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : reason(db);
        // SQLite allocated the message, so it is freed here, after the copy; freeing null does
        // nothing.
        sqlite3_free(error);
        throw DbError(message, sqlite3_extended_errcode(db));
    }
}

// Doubles the quotes inside, so that they do not end the name: my"table becomes "my""table".
QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
