#include "tests/support/FileDamage.h"

#include <stdexcept>

#include <QFile>

void damageTablePages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    const QByteArray header = file.read(100);
    // The page size is stored big-endian at offset 16; 1 stands for 65536.
    int pageSize =
        (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    pageSize = pageSize == 1 ? 65536 : pageSize;
    const qint64 pages = file.size() / pageSize;
    if (pages < 2) {
        throw std::runtime_error(path.toStdString() + " has no pages to damage");
    }
    for (qint64 page = 1; page < pages; ++page) {
        file.seek(page * pageSize);
        file.write(QByteArray(16, '\xff'));  // no valid page kind, no valid cell count
    }
}
