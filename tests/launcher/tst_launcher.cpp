// olv-shop: which folder olv starts in, what the clerk is asked and when, and
// what is saved for the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "launcher/ShopDialogs.h"
#include "launcher/ShopFolder.h"
#include "tests/support/ActingAsClerk.h"
#include "tests/support/Printing.h"

namespace {

// The settings of this process live in a folder of their own, never in the
// developer's; set before the first QSettings reads the environment.
const QTemporaryDir& settingsHome() {
    static QTemporaryDir dir;
    return dir;
}
const bool settingsIsolated = [] {
    qputenv("XDG_CONFIG_HOME", settingsHome().filePath("user").toUtf8());
    qputenv("XDG_CONFIG_DIRS", settingsHome().filePath("machine").toUtf8());
    return true;
}();

void writeSetting(const QString& configDir, const QString& folder) {
    QDir().mkpath(configDir + "/olv");
    QFile file(configDir + "/olv/olv-shop.conf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nfolder=" + folder.toUtf8() + "\n");
}

QString makeShopFolder(const QTemporaryDir& dir, const QString& name) {
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    QFile db(folder + "/olv.mdb");
    db.open(QIODevice::WriteOnly);  // olv-shop only looks whether it is there
    return folder;
}

// Answers the questions from a script and writes down what it was asked.
class ScriptedQuestions : public ShopQuestions {
public:
    QStringList folders;     // answers to chooseFolder, in turn; then it gives up
    QList<bool> confirms;    // answers to confirmNewDatabase, in turn; then no
    QStringList whys;        // why each chooseFolder was called
    QStringList offered;     // the folders a new database was offered for
    QList<bool> heldBefore;  // whether each of them held the shop's database before
    QStringList told;

    QString chooseFolder(const QString&, const QString& why) override {
        whys << why;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    bool confirmNewDatabase(const QString& folder, bool held) override {
        offered << folder;
        heldBefore << held;
        return !confirms.isEmpty() && confirms.takeFirst();
    }
    void tell(const QString& message) override { told << message; }
};

class ShopFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShopFolder::save(QString())); }
    QTemporaryDir shops;
};

TEST_F(ShopFolderTest, SavedFolderWithDatabaseIsUsedWithoutAsking) {
    const QString shop = makeShopFolder(shops, "shop");
    ASSERT_TRUE(ShopFolder::save(shop));
    ScriptedQuestions ask;
    EXPECT_EQ(ShopFolder::resolve(ask, false, OLV_MAKEDB), shop);
    EXPECT_TRUE(ask.whys.isEmpty());

    // --choose asks even then, and keeps the new choice.
    const QString other = makeShopFolder(shops, "other");
    ask.folders = {other};
    EXPECT_EQ(ShopFolder::resolve(ask, true, OLV_MAKEDB), other);
    EXPECT_EQ(ask.whys, QStringList{QString()});
    EXPECT_EQ(ShopFolder::saved(), other);
}

TEST_F(ShopFolderTest, FirstStartAsksAndSavesTheChoice) {
    const QString shop = makeShopFolder(shops, "shop");
    ScriptedQuestions ask;
    ask.folders = {shop};
    EXPECT_EQ(ShopFolder::resolve(ask, false, OLV_MAKEDB), shop);
    EXPECT_EQ(ask.whys, QStringList{QString()});
    EXPECT_TRUE(ask.offered.isEmpty());
    EXPECT_EQ(ShopFolder::saved(), shop);
}

// A share that is not mounted leaves its mount point empty, or no folder at all: each is
// said as it is, and the folder that held the shop's database is offered a new one only as
// that folder.
TEST_F(ShopFolderTest, SavedFolderThatIsMissingOrEmptyIsSaidAsItIsWhenAskingAgain) {
    const struct {
        const char* name;
        bool exists;
        const char* why;
    } cases[] = {
        {"missing", false, "is missing: a share that is not mounted"},
        {"empty", true, "holds no order database (olv.mdb)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString unmounted = shops.filePath(QStringLiteral("unmounted-%1").arg(c.name));
        if (c.exists) {
            QDir().mkpath(unmounted);
        }
        ASSERT_TRUE(ShopFolder::save(unmounted));
        ScriptedQuestions ask;
        ask.folders = {unmounted};  // the clerk picks it again; no new database
        EXPECT_EQ(ShopFolder::resolve(ask, false, OLV_MAKEDB), QString());
        ASSERT_GE(ask.whys.size(), 1);
        EXPECT_TRUE(ask.whys[0].contains(unmounted)) << ask.whys[0].toStdString();
        EXPECT_TRUE(ask.whys[0].contains(c.why)) << ask.whys[0].toStdString();
        if (c.exists) {
            EXPECT_EQ(ask.offered, QStringList{unmounted});
            EXPECT_EQ(ask.heldBefore, QList<bool>{true});
        }
        EXPECT_EQ(ShopFolder::saved(), unmounted);  // giving up changes nothing
        EXPECT_FALSE(QFileInfo::exists(unmounted + "/olv.mdb"));
    }
}

// The settings file is a folder here, as a broken home folder might have it.
TEST_F(ShopFolderTest, ASettingThatCannotBeSavedIsToldAndTheFolderStillUsed) {
    const QString shop = makeShopFolder(shops, "shop");
    const QString file = settingsHome().filePath("user/olv/olv-shop.conf");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    ScriptedQuestions ask;
    ask.folders = {shop};
    const QString resolved = ShopFolder::resolve(ask, false, OLV_MAKEDB);
    QDir(file).removeRecursively();
    EXPECT_EQ(resolved, shop);
    ASSERT_EQ(ask.told.size(), 1);
    EXPECT_TRUE(ask.told[0].contains("could not be saved in " + file)) << ask.told[0].toStdString();
}

// The first day: an administrator made the shop's folder and saved it for every clerk.
TEST_F(ShopFolderTest, AFolderTheClerkMayNotWriteIsSaidBeforeOlvStarts) {
    const QString shop = makeShopFolder(shops, "shop");
    ASSERT_TRUE(ShopFolder::save(shop));
    ActingAsClerk::openToOthers(shop);
    ActingAsClerk::openToOthers(settingsHome().filePath("user/olv"));
    if (!ActingAsClerk::isAnotherUser()) {
        QFile::setPermissions(shop + "/olv.mdb", QFile::ReadOwner | QFile::ReadOther);
        QFile::setPermissions(
            shop, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    }
    ScriptedQuestions ask;
    QString resolved;
    {
        const ActingAsClerk clerk;
        resolved = ShopFolder::resolve(ask, false, OLV_MAKEDB);
    }
    QFile::setPermissions(shop, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(resolved, QString());
    ASSERT_EQ(ask.whys.size(), 1);
    EXPECT_TRUE(ask.whys[0].contains(QStringLiteral("The folder %1 and olv.mdb in it must be "
                                                    "writable by the user %2")
                                         .arg(shop, ActingAsClerk::name())))
        << ask.whys[0].toStdString();
}

TEST_F(ShopFolderTest, EmptyFolderGetsANewDatabaseOnlyWhenTheClerkAgrees) {
    const QString empty = shops.filePath("new shop");
    QDir().mkpath(empty);
    ScriptedQuestions ask;
    ask.folders = {empty, empty};
    ask.confirms = {false, true};
    EXPECT_EQ(ShopFolder::resolve(ask, false, OLV_MAKEDB), empty);
    EXPECT_EQ(ask.offered, (QStringList{empty, empty}));
    EXPECT_EQ(ask.heldBefore, (QList<bool>{false, false}));
    EXPECT_TRUE(QFileInfo(empty + "/olv.mdb").isFile());
    EXPECT_TRUE(QFileInfo(empty + "/olv.bmp").isFile());
    EXPECT_EQ(ShopFolder::saved(), empty);
}

TEST_F(ShopFolderTest, FailedMakeIsToldAndNothingIsSaved) {
    const QString empty = shops.filePath("empty");
    QDir().mkpath(empty);
    ScriptedQuestions ask;
    ask.folders = {empty};
    ask.confirms = {true};
    const QString missingTool = shops.filePath("no-such-olv-makedb");
    EXPECT_EQ(ShopFolder::resolve(ask, false, missingTool), QString());
    ASSERT_EQ(ask.whys.size(), 2);
    EXPECT_TRUE(ask.whys[1].contains(missingTool)) << ask.whys[1].toStdString();
    EXPECT_EQ(ShopFolder::saved(), QString());
}

// "Make a new one there?" in the real box, answered by the clerk's keys and clicks: Enter
// right after a hasty click, or Escape, keeps the folder as it is.
TEST(ShopDialogsTest, ANewDatabaseIsMadeOnlyWhenTheClerkChoosesYes) {
    const struct {
        const char* name;
        bool heldBefore;
        void (*answer)(QMessageBox& box);
        bool made;
    } cases[] = {
        {"Enter, in the folder that held the shop's", true,
         [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Enter, in another folder", false,
         [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Escape", true, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"a click on Yes", true,
         [](QMessageBox& box) {
             QTest::mouseClick(static_cast<QWidget*>(box.button(QMessageBox::Yes)), Qt::LeftButton);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int argc = 0;
        ShopDialogs dialogs(argc, nullptr);
        QString shown;
        QTimer clerk;
        QObject::connect(&clerk, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                clerk.stop();
                shown = box->text();
                c.answer(*box);
            }
        });
        clerk.start(10);
        EXPECT_EQ(dialogs.confirmNewDatabase("/srv/shop", c.heldBefore), c.made);
        EXPECT_TRUE(shown.contains("Make a new one there")) << shown.toStdString();
        EXPECT_EQ(shown.contains("This folder held the shop's database before"), c.heldBefore)
            << shown.toStdString();
    }
}

// The real program, copied beside a stand-in olv that writes down the folder it
// was started in and ends with status 7.
TEST(OlvShop, StartsOlvInTheSavedFolder) {
    QTemporaryDir root;
    const QString bin = root.filePath("bin");
    QDir().mkpath(bin);
    ASSERT_TRUE(QFile::copy(OLV_SHOP, bin + "/olv-shop"));
    QFile::setPermissions(bin + "/olv-shop", QFile::ReadOwner | QFile::ExeOwner);
    const QString startedIn = root.filePath("started-in");
    {
        QFile olv(bin + "/olv");
        ASSERT_TRUE(olv.open(QIODevice::WriteOnly));
        olv.write("#!/bin/sh\npwd > '" + startedIn.toUtf8() + "'\nexit 7\n");
    }
    QFile::setPermissions(bin + "/olv", QFile::ReadOwner | QFile::ExeOwner);

    const QString userShop = makeShopFolder(root, "user's shop");
    const QString machineShop = makeShopFolder(root, "machine's shop");
    const struct {
        const char* name;
        bool user;
        bool machine;
        QString expected;
    } cases[] = {
        {"user's setting", true, false, userShop},
        {"machine's setting", false, true, machineShop},
        {"user's before machine's", true, true, userShop},
    };
    for (const auto& c : cases) {
        QTemporaryDir config;
        if (c.user) {
            writeSetting(config.filePath("user"), userShop);
        }
        if (c.machine) {
            writeSetting(config.filePath("machine"), machineShop);
        }
        QFile::remove(startedIn);
        QProcess shop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.filePath("user"));
        env.insert("XDG_CONFIG_DIRS", config.filePath("machine"));
        shop.setProcessEnvironment(env);
        shop.start(bin + "/olv-shop", {});
        ASSERT_TRUE(shop.waitForFinished(30000)) << c.name;  // a dialog would hang here
        EXPECT_EQ(shop.exitCode(), 7) << c.name << ": " << shop.readAllStandardError().data();
        QFile written(startedIn);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.name << ": olv was not started";
        EXPECT_EQ(QString::fromUtf8(written.readAll()).trimmed(), c.expected) << c.name;
    }
}

}  // namespace
