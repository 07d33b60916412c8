// "Back Up..." on the File menu: a copy of the open order file under a name the clerk
// chooses, whole even while lines are stored, and nothing left when it cannot be made.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include "app/OLV.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "tests/app/StartedProgram.h"
#include "tests/support/DiskFull.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/RecordingServices.h"
#include "ui/Services.h"

namespace {

Database& openFile(const OLV& main) {
    return *main.cidata.recordset()->database();
}

// Enough lines that the copy takes several steps, so that the clerk sees progress.
void addBulkLines(Database& db) {
    db.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
        "INSERT INTO ordb (order_number, customer_number, item_number, short_description, "
        "quantity, status) SELECT printf('BULK01-%02d', i % 100), 'BULK01', i % 34, "
        "'AN ITEM NAME LONG ENOUGH TO FILL THE PAGES OF A LARGE FILE', 1, 'SHIPPED' FROM n"));
}

// One line stored the way the order forms store one: through ordata.
void storeLine(OLV& main, const QString& order) {
    main.ordata.RecordSource = QStringLiteral("ordb");
    main.ordata.Refresh();
    Recordset& lines = *main.ordata.recordset();
    lines.AddNew();
    lines.Collect(QStringLiteral("order_number"), order);
    lines.Collect(QStringLiteral("customer_number"), QStringLiteral("SMIJ01"));
    lines.Collect(QStringLiteral("item_number"), 3);
    lines.Collect(QStringLiteral("quantity"), 2);
    lines.Update();
}

std::int64_t lineCount(Database& db) {
    const auto lines = db.OpenRecordset(QStringLiteral("ordb"));
    lines->MoveLast();
    return lines->RecordCount();
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

TEST(BackUp, IsOnTheFileMenuAboveExit) {
    StartedProgram program;
    QMenu* file = program.menu("mnu_file").menu();
    ASSERT_NE(file, nullptr);
    QStringList items;
    for (const QAction* action : file->actions()) {
        items << action->objectName() + " " + action->text();
    }
    EXPECT_EQ(items, QStringList({"mnu_backup &Back Up...", "mnu_exit E&xit"}));
    EXPECT_TRUE(program.menu("mnu_backup").isEnabled());
}

TEST(BackUp, CopyTakenWhileALineIsStoredOpensInTheProgramWithThatLine) {
    QTemporaryDir shelf;
    const QString copy = shelf.filePath(QStringLiteral("olv-copy.mdb"));
    std::int64_t stored = 0;
    {
        StartedProgram program(WorkFolder::Demo);
        addBulkLines(openFile(program.main()));
        program.dialogs.saveAs = copy;
        bool written = false;
        program.dialogs.onProgress = [&](int) {
            if (!written) {
                storeLine(program.main(), QStringLiteral("SMIJ01-09"));
                written = true;
            }
        };
        program.menu("mnu_backup").trigger();

        EXPECT_TRUE(written);
        EXPECT_GE(program.dialogs.progressValues.size(), 2u);
        ASSERT_EQ(program.recorder.messages.size(), 1u);
        EXPECT_EQ(program.recorder.messages[0].text,
                  QStringLiteral("The order file was backed up to %1.").arg(copy));
        EXPECT_EQ(program.recorder.messages[0].style, MB_ICONINFORMATION);
        EXPECT_EQ(program.recorder.messages[0].title, "Back Up");
        stored = lineCount(openFile(program.main()));
    }
    destroyAllForms();

    WorkFolder restored;
    ASSERT_TRUE(QFile::remove(restored.filePath("olv.mdb")));
    ASSERT_TRUE(QFile::copy(copy, restored.filePath("olv.mdb")));
    RecordingServices& recorder = RecordingServices::install();
    {
        OLV main;
        main.Load();
        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text.toStdString();
        EXPECT_FALSE(recorder.ended);
        EXPECT_EQ(lineCount(openFile(main)), stored);
        Recordset& lines = *main.ordata.recordset();
        lines.FindFirst(QStringLiteral("order_number = 'SMIJ01-09'"));
        EXPECT_FALSE(lines.NoMatch());
        destroyAllForms();
    }
}

TEST(BackUp, EachWayItEndsTellsTheClerkAndLeavesAWholeFileOrNothing) {
    const struct {
        const char* name;
        std::function<QString(StartedProgram&)> prepare;  // the answer to the file dialog
        const char* message;                              // "" for none
        int style;
        bool written;
        bool diskFull = false;  // every write of the copy fails
    } cases[] = {
        {"the suggested name",
         [](StartedProgram& p) { return p.folder.filePath("olv-2024-06-15.mdb"); },
         "The order file was backed up to", MB_ICONINFORMATION, true},
        {"file dialog cancelled", [](StartedProgram&) { return QString(); }, "", 0, false},
        {"progress cancelled",
         [](StartedProgram& p) {
             addBulkLines(openFile(p.main()));
             p.dialogs.cancelAfter = 1;
             return p.folder.filePath("big.mdb");
         },
         "The backup was cancelled; nothing was written to", MB_ICONINFORMATION, false},
        {"read-only folder",
         [](StartedProgram& p) {
             QDir(p.folder.path()).mkdir("shelf");
             QFile::setPermissions(p.folder.filePath("shelf"), QFile::ReadOwner | QFile::ExeOwner);
             return p.folder.filePath("shelf/olv.mdb");
         },
         "its folder is read-only\r\nNothing was written under that name.", MB_ICONERROR, false},
        {"full disk", [](StartedProgram& p) { return p.folder.filePath("full.mdb"); },
         "was not backed up to", MB_ICONERROR, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedProgram program;
        const QString target = c.prepare(program);
        program.dialogs.saveAs = target;
        const QString shelf = target.isEmpty() ? program.folder.path() : QFileInfo(target).path();
        QStringList expected = filesIn(shelf);
        if (c.written) {
            expected << QFileInfo(target).fileName();
            expected.sort();
        }
        std::optional<DiskFull> disk;
        if (c.diskFull) {
            disk.emplace();
            disk->fill();
        }
        program.menu("mnu_backup").trigger();
        if (disk) {
            EXPECT_GT(disk->refusedWrites(), 0);
            disk.reset();
            EXPECT_TRUE(program.recorder.messages.at(0).text.contains("the disk is full"));
            EXPECT_TRUE(program.recorder.messages.at(0).text.contains("Nothing was written"));
        }

        ASSERT_EQ(program.dialogs.fileQuestions.size(), 1u);
        EXPECT_EQ(program.dialogs.fileQuestions[0].title, "Back Up");
        EXPECT_EQ(program.dialogs.fileQuestions[0].suggested,
                  QDir::current().filePath("olv-2024-06-15.mdb"));
        if (*c.message) {
            ASSERT_EQ(program.recorder.messages.size(), 1u);
            EXPECT_TRUE(program.recorder.messages[0].text.contains(c.message))
                << program.recorder.messages[0].text.toStdString();
            EXPECT_TRUE(program.recorder.messages[0].text.contains(target));
            EXPECT_EQ(program.recorder.messages[0].style, c.style);
        } else {
            EXPECT_TRUE(program.recorder.messages.empty());
        }
        QFile::setPermissions(shelf, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(filesIn(shelf), expected);
        if (c.written) {
            EXPECT_EQ(lineCount(*Database::open(target)), lineCount(openFile(program.main())));
        }
    }
}
