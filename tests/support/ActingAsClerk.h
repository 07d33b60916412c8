#pragma once

#include <vector>

#include <sys/types.h>

#include <QString>
#include <QStringList>

// The clerk, a user who is not the administrator, for the tests of folders an administrator
// made. When the tests run as root, the clerk is the user nobody: while an ActingAsClerk
// lives, this process is nobody (real and effective ids, so that access() asks as the clerk;
// root stays the saved id, to come back to), with only the groups given. Every folder the
// clerk must reach then needs to be open to others (openToOthers). Run as anyone else, that
// user is the clerk and nothing changes; a test then makes a folder the clerk may not write
// with chmod, as the administrator's would be for them.
class ActingAsClerk {
public:
    explicit ActingAsClerk(const std::vector<gid_t>& groups = {});
    ~ActingAsClerk();
    ActingAsClerk(const ActingAsClerk&) = delete;
    ActingAsClerk& operator=(const ActingAsClerk&) = delete;

    // Whether the clerk is another user than the one running the tests (they run as root).
    static bool isAnotherUser();
    // The clerk's user name.
    static QString name();
    // The words that run a program as the clerk: setpriv as nobody with the groups given
    // when the tests run as root, else nothing.
    static QStringList command(const std::vector<gid_t>& groups = {});
    // Lets others into the folder and every folder above it up to the temporary folder, as
    // a shop's folder is open to its clerks.
    static void openToOthers(const QString& folder);

private:
    bool acting_ = false;
    std::vector<gid_t> saved_;
};
