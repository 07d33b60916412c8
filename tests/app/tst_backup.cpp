// "Back Up..." on the File menu: a copy of the open order file under a name the clerk
// chooses, whole even while lines are stored, and nothing left when it cannot be made.
#include <functional>
#include <optional>

#include <unistd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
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

// Borrowed from the recordset of cidata. Neither pointer is checked, so the main form must have
// opened its recordset before this is called.
Database& openFile(const OLV& main) {
    return *main.cidata.recordset()->database();
}

// Enough lines that the copy takes several steps, so that the clerk sees progress.
void addBulkLines(Database& db) {
    // Stores 60000 lines in one statement. The remainder by 100 spreads them over 100 orders of
    // 600 lines each: i = 1 goes to BULK01-01 with item 1, and i = 60000 goes to BULK01-00 with
    // item 24.
    db.execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
        "INSERT INTO ordb (order_number, customer_number, item_number, short_description, "
        "quantity, status) SELECT printf('BULK01-%02d', i % 100), 'BULK01', i % 34, "
        "'AN ITEM NAME LONG ENOUGH TO FILL THE PAGES OF A LARGE FILE', 1, 'SHIPPED' FROM n"));
}

// One line stored the way the order forms store one: through ordata.
void storeLine(OLV& main, const QString& order) {
    // The source is set and refreshed before the recordset is fetched, so that the new record goes
    // to ordb whatever ordata showed before. The collected values belong to the record begun by
    // AddNew, and Update stores it.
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

// Moves to the last record before asking for the count, so that the result does not rest on how
// many records have been visited.
std::int64_t lineCount(Database& db) {
    const auto lines = db.OpenRecordset(QStringLiteral("ordb"));
    lines->MoveLast();
    return lines->RecordCount();
}

// Hidden names are listed too, so a leftover copy under a dot name makes the comparisons of folder
// contents fail.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A file that cannot be opened gives the same empty result as an empty one, so a caller that
// compares contents must first check that it got some.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The clerk's File > Back Up... with the name typed into the file dialog; the one message
// the program answered with.
RecordingServices::Message backUp(StartedProgram& program, const QString& target) {
    // Messages of earlier backups are dropped first, so the count below is about this one alone
    // and a test can call this repeatedly on one program.
    program.recorder.messages.clear();
    program.dialogs.saveAs = target;
    program.menu("mnu_backup").trigger();
    // ASSERT cannot be used in a function that returns a value. The failure is recorded and an
    // empty message returned, which also keeps messages[0] from being read when there is none.
    if (program.recorder.messages.size() != 1) {
        ADD_FAILURE() << program.recorder.messages.size() << " messages for one Back Up";
        return {};
    }
    return program.recorder.messages[0];
}

bool backedUp(const RecordingServices::Message& message) {
    return message.text.startsWith("The order file was backed up to");
}

// The order numbers in the file as another program reads them while olv runs: the stock
// sqlite3 tool, which also reads what olv's log holds.
QStringList ordersReadByAnotherProgram(const QString& path) {
    // A separate process is needed for an outside view of the file. The tool must be on the path;
    // if it cannot start, the wait below fails. Skipping empty parts drops the piece after the
    // last newline of its output.
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"),
               {path, QStringLiteral("SELECT order_number FROM ordb ORDER BY order_number")});
    EXPECT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST(BackUp, IsOnTheFileMenuAboveExit) {
    StartedProgram program;
    QMenu* file = program.menu("mnu_file").menu();
    ASSERT_NE(file, nullptr);
    QStringList items;
    // The actions come in menu order, so comparing the whole list checks the position above Exit
    // as well as the names and access keys.
    for (const QAction* action : file->actions()) {
        items << action->objectName() + " " + action->text();
    }
    EXPECT_EQ(items, QStringList({"mnu_backup &Back Up...", "mnu_exit E&xit"}));
    EXPECT_TRUE(program.menu("mnu_backup").isEnabled());
}

// Runs in two halves: the first program makes the copy while storing a line, then a new main form
// opens that copy as its own olv.mdb. The line count taken in the first half is what the second
// must find.
TEST(BackUp, CopyTakenWhileALineIsStoredOpensInTheProgramWithThatLine) {
    QTemporaryDir shelf;
    const QString copy = shelf.filePath(QStringLiteral("olv-copy.mdb"));
    std::int64_t stored = 0;
    {
        StartedProgram program(WorkFolder::Demo);
        addBulkLines(openFile(program.main()));
        program.dialogs.saveAs = copy;
        bool written = false;
        // Progress is reported more than once, so the flag limits the store to the first report.
        // That puts exactly one extra line into the file while the copy is under way.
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
        // Counted after the backup, so it includes the bulk lines and the one stored during the
        // copy. A copy that missed the late line would come out one short.
        stored = lineCount(openFile(program.main()));
    }
    destroyAllForms();

    WorkFolder restored;
    // QFile::copy does not overwrite an existing file, so the folder's own olv.mdb has to go
    // first.
    ASSERT_TRUE(QFile::remove(restored.filePath("olv.mdb")));
    ASSERT_TRUE(QFile::copy(copy, restored.filePath("olv.mdb")));
    RecordingServices& recorder = RecordingServices::install();
    {
        OLV main;
        main.Load();
        // The streamed text is evaluated only when the check fails, so messages[0] is not read
        // from an empty list.
        EXPECT_TRUE(recorder.messages.empty()) << recorder.messages[0].text.toStdString();
        EXPECT_FALSE(recorder.ended);
        EXPECT_EQ(lineCount(openFile(main)), stored);
        Recordset& lines = *main.ordata.recordset();
        lines.FindFirst(QStringLiteral("order_number = 'SMIJ01-09'"));
        EXPECT_FALSE(lines.NoMatch());
        // Called inside the block, while main still exists.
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
        // The default lets the other rows leave this out; only the full disk row sets it.
        bool diskFull = false;  // every write of the copy fails
    } cases[] = {
        {"the suggested name",
         [](StartedProgram& p) { return p.folder.filePath("olv-2024-06-15.mdb"); },
         "The order file was backed up to", MB_ICONINFORMATION, true},
        {"file dialog cancelled", [](StartedProgram&) { return QString(); }, "", 0, false},
        {"progress cancelled",
         [](StartedProgram& p) {
             // The bulk lines make the copy long enough to be cancelled part way, after the first
             // step.
             addBulkLines(openFile(p.main()));
             p.dialogs.cancelAfter = 1;
             return p.folder.filePath("big.mdb");
         },
         "The backup was cancelled; nothing was written to", MB_ICONINFORMATION, false},
        {"read-only folder",
         [](StartedProgram& p) {
             QDir(p.folder.path()).mkdir("shelf");
             // Without the owner's write permission the folder can still be entered and listed,
             // but no file can be created in it.
             QFile::setPermissions(p.folder.filePath("shelf"), QFile::ReadOwner | QFile::ExeOwner);
             return p.folder.filePath("shelf/olv.mdb");
         },
         "its folder is read-only\r\nNothing was written under that name.", MB_ICONERROR, false},
        {"full disk", [](StartedProgram& p) { return p.folder.filePath("full.mdb"); },
         "could not be written completely", MB_ICONERROR, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartedProgram program;
        const QString target = c.prepare(program);
        program.dialogs.saveAs = target;
        // A cancelled dialog has no target and so no folder of its own; the program's folder is
        // watched instead, to show that nothing appeared there.
        const QString shelf = target.isEmpty() ? program.folder.path() : QFileInfo(target).path();
        // Taken after prepare, which may have made files or folders, and before the backup. The
        // one change allowed is the target's own name, put in its sorted place to match the
        // listing.
        QStringList expected = filesIn(shelf);
        if (c.written) {
            expected << QFileInfo(target).fileName();
            expected.sort();
        }
        // The disk is filled only once the program has started and the case is prepared, so that
        // the refused writes fall on the backup. It is reset before the files are looked at again.
        std::optional<DiskFull> disk;
        if (c.diskFull) {
            disk.emplace();
            disk->fill();
        }
        program.menu("mnu_backup").trigger();
        if (disk) {
            // Shows that the backup really met the full disk; otherwise the message checks would
            // prove little.
            EXPECT_GT(disk->refusedWrites(), 0);
            disk.reset();
            EXPECT_TRUE(program.recorder.messages.at(0).text.contains("the disk is full"));
            EXPECT_TRUE(program.recorder.messages.at(0).text.contains("Nothing was written"));
            EXPECT_TRUE(
                program.recorder.messages.at(0).text.contains("order file itself is whole"));
        }

        ASSERT_EQ(program.dialogs.fileQuestions.size(), 1u);
        EXPECT_EQ(program.dialogs.fileQuestions[0].title, "Back Up");
        EXPECT_EQ(program.dialogs.fileQuestions[0].suggested,
                  QDir::current().filePath("olv-2024-06-15.mdb"));
        // An empty message starts with the terminating zero, so this is false for the cancelled
        // dialog, where the program must stay silent.
        if (*c.message) {
            ASSERT_EQ(program.recorder.messages.size(), 1u);
            EXPECT_TRUE(program.recorder.messages[0].text.contains(c.message))
                << program.recorder.messages[0].text.toStdString();
            EXPECT_TRUE(program.recorder.messages[0].text.contains(target));
            EXPECT_EQ(program.recorder.messages[0].style, c.style);
        } else {
            EXPECT_TRUE(program.recorder.messages.empty());
        }
        // Gives back the write permission taken by the read-only case, so that the temporary
        // folder can be cleaned up. For the other cases it changes nothing that matters here.
        QFile::setPermissions(shelf, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(filesIn(shelf), expected);
        if (c.written) {
            EXPECT_EQ(lineCount(*Database::open(target)), lineCount(openFile(program.main())));
        }
    }
}

// The program's own files beside olv.mdb hold every store since start-up until it ends: a
// copy written over one of them would lose those stores. Each is refused as olv.mdb is,
// however the clerk names it.
TEST(BackUp, RefusesTheOrderFilesOwnFilesByNameByLinkAndByAnotherSpelling) {
    QTemporaryDir shelf;
    const struct {
        const char* name;
        std::function<QString(const QString& shop)> target;  // made ready on the shelf
        const char* file;                                    // the one it is
    } cases[] = {
        {"the log", [](const QString& shop) { return shop + "/olv.mdb-wal"; }, "olv.mdb-wal"},
        {"the log's index", [](const QString& shop) { return shop + "/olv.mdb-shm"; },
         "olv.mdb-shm"},
        {"the journal, not there now",
         [](const QString& shop) { return shop + "/olv.mdb-journal"; }, "olv.mdb-journal"},
        {"a link to the log",
         [&](const QString& shop) {
             QFile::link(shop + "/olv.mdb-wal", shelf.filePath("link.mdb"));
             return shelf.filePath("link.mdb");
         },
         "olv.mdb-wal"},
        {"a hard link to the log",
         [&](const QString& shop) {
             // link() fails if the new name exists, so the name is cleared first. A hard link has
             // a path of its own with nothing to resolve, so comparing resolved paths would not
             // reveal that it is the log.
             QFile::remove(shelf.filePath("hard.mdb"));
             ::link(QFile::encodeName(shop + "/olv.mdb-wal").constData(),
                    QFile::encodeName(shelf.filePath("hard.mdb")).constData());
             return shelf.filePath("hard.mdb");
         },
         "olv.mdb-wal"},
        {"through a link to the folder",
         [&](const QString& shop) {
             QFile::link(shop, shelf.filePath("shop"));
             return shelf.filePath("shop/olv.mdb-shm");
         },
         "olv.mdb-shm"},
        {"a roundabout path", [](const QString& shop) { return shop + "/items/..//./olv.mdb-wal"; },
         "olv.mdb-wal"},
        {"olv.mdb through a link to the folder",
         [&](const QString& shop) {
             // The earlier case has already made this link on the same shelf, so the call has no
             // effect then. The name still leads to the same folder.
             QFile::link(shop, shelf.filePath("shop"));
             return shelf.filePath("shop/olv.mdb");
         },
         "olv.mdb"},
    };
    StartedProgram program;
    // A stored line puts content into the log. The loop needs that, because comparing an empty log
    // before and after would show nothing.
    storeLine(program.main(), QStringLiteral("SMIJ01-01"));
    const QString shop = program.folder.path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = c.target(shop);
        // Read after the target is made ready and just before the backup, so that any difference
        // found afterwards comes from the backup.
        const QByteArray log = bytesOf(shop + "/olv.mdb-wal");
        ASSERT_FALSE(log.isEmpty());
        const QStringList files = filesIn(shop);

        const RecordingServices::Message message = backUp(program, target);
        EXPECT_EQ(message.style, MB_ICONERROR);
        // The message names the cleaned path: items/..//./olv.mdb-wal in the shop folder becomes
        // olv.mdb-wal there. Cleaning does not follow links, so a linked target appears under the
        // name the clerk gave.
        EXPECT_TRUE(message.text.contains(QDir::cleanPath(target))) << message.text.toStdString();
        const QString reason =
            QString(c.file) == "olv.mdb"
                ? QStringLiteral("it is the database being copied")
                : QStringLiteral("it is %1, a file of the database being copied").arg(c.file);
        EXPECT_TRUE(message.text.contains(reason)) << message.text.toStdString();
        EXPECT_TRUE(message.text.contains("Nothing was written")) << message.text.toStdString();
        EXPECT_EQ(bytesOf(shop + "/olv.mdb-wal"), log);
        EXPECT_EQ(filesIn(shop), files);
    }
    // A further store after the refusals, read from outside, shows that the log still works: the
    // line stored before the loop and this one are both found.
    storeLine(program.main(), QStringLiteral("SMIJ01-02"));
    EXPECT_EQ(ordersReadByAnotherProgram(program.folder.filePath("olv.mdb")),
              QStringList({"SMIJ01-01", "SMIJ01-02"}));
}

// The copy is written under a hidden name of its own beside the target, which must fit in
// the file system's limit whatever the target's name is; a name beyond the limit is refused
// for that reason, before anything is copied.
TEST(BackUp, TakesEveryNameTheFileSystemAllowsAndSaysWhyALongerOneIsRefused) {
    // The limit counts bytes, not characters. The letter 0xe9 takes two bytes in UTF-8, so 126 of
    // them and .mdb make 252 + 4 = 256 bytes, one too many, though only 130 characters. With 124
    // of them and x.mdb it is 248 + 5 = 253, which fits.
    const struct {
        const char* name;
        QString fileName;
        bool written;
    } cases[] = {
        {"249 characters", QString(245, 'a') + ".mdb", true},
        {"255 bytes", QString(251, 'b') + ".mdb", true},
        {"256 bytes", QString(252, 'c') + ".mdb", false},
        {"126 letters of two bytes each", QString(126, QChar(0xe9)) + ".mdb", false},
        {"124 letters of two bytes and a short end", QString(124, QChar(0xe9)) + "x.mdb", true},
    };
    StartedProgram program;
    QTemporaryDir shelf;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = shelf.filePath(c.fileName);
        const RecordingServices::Message message = backUp(program, target);
        if (c.written) {
            EXPECT_TRUE(backedUp(message)) << message.text.toStdString();
            EXPECT_EQ(lineCount(*Database::open(target)), lineCount(openFile(program.main())));
            EXPECT_EQ(filesIn(shelf.path()), QStringList{c.fileName});
            // Empties the shelf again, since the next case expects to find its own file alone or
            // nothing.
            QFile::remove(target);
        } else {
            const int bytes = QFile::encodeName(c.fileName).size();
            EXPECT_TRUE(message.text.contains(
                QStringLiteral("its name is %1 bytes long, and the file system takes at most 255")
                    .arg(bytes)))
                << message.text.toStdString();
            EXPECT_EQ(filesIn(shelf.path()), QStringList());
        }
    }
}

// Another program backing up into the same folder, as a Back Up does: killed part way, it
// leaves its hidden copy behind; still running, its copy is its own.
class BackupInAnotherProgram {
public:
    // Returns once the helper has said that it is copying, so the test can count on a copy having
    // been started. The helper then waits for its input to close before it finishes.
    BackupInAnotherProgram(const QString& source, const QString& target) {
        process_.start(QStringLiteral(DB_HOLDER), {source, QStringLiteral("backup"), target});
        EXPECT_TRUE(process_.waitForReadyRead(10000));
        EXPECT_EQ(process_.readLine().trimmed(), "copying");
    }
    // Also ends a helper that a failed test left waiting; after kill() or finish() there is no
    // process left to stop.
    ~BackupInAnotherProgram() {
        process_.kill();
        process_.waitForFinished();
    }
    void kill() {
        process_.kill();
        EXPECT_TRUE(process_.waitForFinished());
    }
    // Lets it copy the rest; what it said then.
    QByteArray finish() {
        // Closing its input is the signal to go on. The first line was read in the constructor, so
        // what remains is the helper's closing word.
        process_.closeWriteChannel();
        EXPECT_TRUE(process_.waitForFinished(10000));
        return process_.readAll().trimmed();
    }

private:
    QProcess process_;
};

TEST(BackUp, RemovesWhatAKilledBackUpLeftAndLeavesARunningOnesCopy) {
    StartedProgram program;
    addBulkLines(openFile(program.main()));
    QTemporaryDir shelf;
    // The other program copies a file of its own: the running olv holds its olv.mdb.
    const QString earlier = shelf.filePath("olv-earlier.mdb");
    ASSERT_TRUE(backedUp(backUp(program, earlier)));
    {
        BackupInAnotherProgram killed(earlier, shelf.filePath("killed.mdb"));
        killed.kill();
    }
    // With the finished backup taken out of the list, the one file left must be the killed
    // helper's partial copy. This proves there is something for the next backup to remove.
    QStringList left = filesIn(shelf.path());
    left.removeOne("olv-earlier.mdb");
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(left[0].startsWith('.')) << "the file dialog would show " << left[0].toStdString();

    BackupInAnotherProgram running(earlier, shelf.filePath("running.mdb"));
    // At this moment the shelf holds two unfinished copies, one abandoned and one in use. The
    // backup must tell them apart, as the running helper still has to complete its own.
    EXPECT_TRUE(backedUp(backUp(program, shelf.filePath("olv-2024-06-15.mdb"))));
    EXPECT_EQ(running.finish(), "backed up");
    // The listing includes hidden files, so an exact match shows that the abandoned copy is gone
    // and that neither finished backup left one behind.
    EXPECT_EQ(filesIn(shelf.path()),
              QStringList({"olv-2024-06-15.mdb", "olv-earlier.mdb", "running.mdb"}));
    EXPECT_EQ(lineCount(*Database::open(shelf.filePath("running.mdb"))),
              lineCount(openFile(program.main())));
}

// A disk with room for part of the copy, or all of it but not the last touches: the copy
// could not be written, and the order file, which the backup only reads, is whole.
TEST(BackUp, ADiskThatFillsPartWaySaysTheCopyWasNotWrittenAndTheOrderFileIsWhole) {
    StartedProgram program;
    const QString target = program.folder.filePath("nearly-full.mdb");
    const QStringList files = filesIn(program.folder.path());
    int refusals = 0;
    // Raises the room by one each time until a backup succeeds, so that the disk fills at a later
    // point of the copy on each round. The bound ends the loop if no room is ever enough.
    for (int room = 0; room < 1000; ++room) {
        SCOPED_TRACE(room);
        RecordingServices::Message message;
        {
            // The inner block lifts the limit before the results are checked, so that opening and
            // counting the copy is not affected by it.
            DiskFull disk;
            disk.fillAfter(room);
            message = backUp(program, target);
        }
        if (backedUp(message)) {
            EXPECT_EQ(lineCount(*Database::open(target)), lineCount(openFile(program.main())));
            break;
        }
        ++refusals;
        EXPECT_EQ(message.style, MB_ICONERROR);
        EXPECT_TRUE(message.text.contains("could not be written completely"))
            << message.text.toStdString();
        EXPECT_TRUE(message.text.contains("The order file itself is whole"))
            << message.text.toStdString();
        EXPECT_FALSE(message.text.contains("damaged")) << message.text.toStdString();
        // A failed round must leave the folder as it was, so the next round starts from the same
        // state and the target appears only on success.
        EXPECT_EQ(filesIn(program.folder.path()), files);
    }
    // More than ten failures show that the disk filled at many points and not just at the first
    // write.
    EXPECT_GT(refusals, 10) << "the disk never filled during the copy";
    // Tells a loop ended by a successful backup from one that ran through its 1000 rounds.
    EXPECT_TRUE(QFileInfo::exists(target)) << "no room was enough for the copy";
}
