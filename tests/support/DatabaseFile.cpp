#include "tests/support/DatabaseFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include "data/Database.h"
#include "data/Jet.h"
#include "data/Statement.h"

void damageTable(const char* table) {
    const auto db = Database::open("olv.mdb");
    Statement root(db->handle(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                "name = %1")
                                     .arg(quoteText(QLatin1String(table))));
    ASSERT_TRUE(root.step());
    const std::int64_t page = root.columnInteger(0);
    root.restart();
    Statement size(db->handle(), QStringLiteral("PRAGMA page_size"));
    ASSERT_TRUE(size.step());
    const std::int64_t pageSize = size.columnInteger(0);
    size.restart();

    QFile file(db->path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((page - 1) * pageSize));
    file.write(QByteArray(pageSize, '\xff'));
    file.close();
    db->execute(QStringLiteral("PRAGMA shrink_memory"));
}
