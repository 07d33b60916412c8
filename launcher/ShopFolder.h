#pragma once

#include <QString>

// What olv-shop may have to ask or tell the clerk; the real questions are dialogs.
class ShopQuestions {
public:
    virtual ~ShopQuestions() = default;
    // A folder the clerk picked, or empty when they gave up. why says what was
    // wrong with the folder before (empty on a first choice).
    virtual QString chooseFolder(const QString& start, const QString& why) = 0;
    // Whether to make a new order database in a folder that holds none; heldBefore when it
    // is the saved folder, which held the shop's database (a share not mounted, say).
    virtual bool confirmNewDatabase(const QString& folder, bool heldBefore) = 0;
    // Something the clerk should know that changes nothing of the start.
    virtual void tell(const QString& message) = 0;
};

// The shop's folder, where olv-shop starts olv. It is kept in the settings file
// olv/olv-shop.conf, key "folder": the user's (XDG_CONFIG_HOME), else the
// machine's (XDG_CONFIG_DIRS, /etc/xdg), so one setting can serve every clerk.
class ShopFolder {
public:
    static QString saved();
    // False when the settings file cannot be written.
    static bool save(const QString& folder);
    static bool holdsDatabase(const QString& folder);
    // Why olv could not work in the folder, for the clerk: missing, without olv.mdb, or not
    // the clerk's to write; empty when it can.
    static QString problem(const QString& folder);

    // The saved folder while olv can work in it, unless a new choice is asked for;
    // otherwise the clerk's choice, saved, where makedb (olv-makedb) first makes
    // a database when the clerk agrees. Empty when the clerk gave up.
    static QString resolve(ShopQuestions& ask, bool chooseAgain, const QString& makedb);
};
