#include <cstdint>

#include <gtest/gtest.h>

#include "common/GridFill.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "tests/support/WorkFolder.h"
#include "ui/Grid.h"

namespace {

// A list whose records cannot all be read keeps the rows it filled and no empty ones
// after them.
TEST(GridFill, AFillThatFailsKeepsOnlyTheRowsItReached) {
    WorkFolder folder(WorkFolder::Demo);
    const auto db = Database::open(QStringLiteral("olv.mdb"));
    const auto customers = db->OpenRecordset(QStringLiteral("cidb"));
    const std::int64_t count = customers->RecordCount();
    ASSERT_GE(count, 3);
    const auto other = db->OpenRecordset(QStringLiteral("cidb"));
    other->MoveNext();
    other->MoveNext();
    other->Delete();  // the third, which the list still counts
    Grid grid;
    grid.setCols(3);
    const GridColumns columns = {{"", 100}, {"No.", 1000, AlignLeft, "customer_number"}};
    EXPECT_THROW(fillRows(grid, *customers, count, columns), DbError);
    EXPECT_EQ(grid.Rows(), 1 + 3);
    EXPECT_FALSE(grid.TextMatrix(2, 1).isEmpty());
    EXPECT_TRUE(grid.TextMatrix(3, 1).isEmpty());
}

}  // namespace
