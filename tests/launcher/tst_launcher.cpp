// olv-shop: which folder olv starts in, what the clerk is asked and when, and
// what is saved for the next start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include "launcher/ShopFolder.h"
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
    QStringList folders;   // answers to chooseFolder, in turn; then it gives up
    QList<bool> confirms;  // answers to confirmNewDatabase, in turn; then no
    QStringList whys;      // why each chooseFolder was called
    QStringList offered;   // the folders a new database was offered for

    QString chooseFolder(const QString&, const QString& why) override {
        whys << why;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    bool confirmNewDatabase(const QString& folder) override {
        offered << folder;
        return !confirms.isEmpty() && confirms.takeFirst();
    }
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

TEST_F(ShopFolderTest, SavedFolderWithoutDatabaseIsNamedWhenAskingAgain) {
    const QString gone = shops.filePath("unmounted");
    ASSERT_TRUE(ShopFolder::save(gone));
    ScriptedQuestions ask;  // gives up at once
    EXPECT_EQ(ShopFolder::resolve(ask, false, OLV_MAKEDB), QString());
    ASSERT_EQ(ask.whys.size(), 1);
    EXPECT_TRUE(ask.whys[0].contains(gone)) << ask.whys[0].toStdString();
    EXPECT_TRUE(ask.offered.isEmpty());
    EXPECT_EQ(ShopFolder::saved(), gone);  // giving up changes nothing
}

TEST_F(ShopFolderTest, EmptyFolderGetsANewDatabaseOnlyWhenTheClerkAgrees) {
    const QString empty = shops.filePath("new shop");
    QDir().mkpath(empty);
    ScriptedQuestions ask;
    ask.folders = {empty, empty};
    ask.confirms = {false, true};
    EXPECT_EQ(ShopFolder::resolve(ask, false, OLV_MAKEDB), empty);
    EXPECT_EQ(ask.offered, (QStringList{empty, empty}));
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
