/*
 * Keeps an error's text as UTF-8 in runtime_error, decoding it on request.
 */
#include "data/DbError.h"

DbError::DbError(const QString& message, int code)
    : std::runtime_error(message.toStdString()), code_(code) {}

QString DbError::message() const {
    return QString::fromUtf8(what());
}
