/*
 * Switches the whole process to the user nobody and back, so that file checks are made with that
 * user's rights. The constructor changes identity only when one of the process's user ids is root,
 * and keeps the old groups for the destructor to restore. Root remains the saved user id
 * throughout, which is what makes the return possible.
 */
#include "tests/support/ActingAsClerk.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reference points into storage the C library owns; a later getpwnam or getpwuid call may
// overwrite it.
const struct passwd& nobody() {
    const struct passwd* user = ::getpwnam("nobody");
    if (!user) {
        throw std::runtime_error("there is no user nobody to act as the clerk");
    }
    return *user;
}

void check(bool done, const char* what) {
    if (!done) {
        throw std::runtime_error(std::string("acting as the clerk: ") + what);
    }
}

}  // namespace

ActingAsClerk::ActingAsClerk(const std::vector<gid_t>& groups) {
    if (!isAnotherUser()) {
        return;
    }
    const struct passwd& clerk = nobody();
    saved_.resize(static_cast<size_t>(::getgroups(0, nullptr)));
    saved_.resize(static_cast<size_t>(::getgroups(static_cast<int>(saved_.size()), saved_.data())));
    // Groups and group id change first, because after setresuid the effective user is no longer
    // root and may not change them.
    check(::setgroups(groups.size(), groups.data()) == 0, "setgroups");
    check(::setresgid(clerk.pw_gid, clerk.pw_gid, 0) == 0, "setresgid");
    check(::setresuid(clerk.pw_uid, clerk.pw_uid, 0) == 0, "setresuid");
    acting_ = true;
}

ActingAsClerk::~ActingAsClerk() {
    if (!acting_) {
        return;
    }
    // The reverse order: user id 0 comes back first, since the group calls need it.
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 ||
        ::setgroups(saved_.size(), saved_.data()) != 0) {
        std::terminate();  // every test after this one would run as the clerk
    }
}

bool ActingAsClerk::isAnotherUser() {
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    ::getresuid(&real, &effective, &saved);
    // Also true while an ActingAsClerk lives, as the saved id is still 0, so name() and command()
    // keep answering nobody.
    return real == 0 || effective == 0 || saved == 0;
}

QString ActingAsClerk::name() {
    if (isAnotherUser()) {
        return QString::fromLocal8Bit(nobody().pw_name);
    }
    const struct passwd* user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(::getuid());
}

QStringList ActingAsClerk::command(const std::vector<gid_t>& groups) {
    if (!isAnotherUser()) {
        return {};
    }
    QStringList ids;
    for (const gid_t gid : groups) {
        ids << QString::number(gid);
    }
    const struct passwd& clerk = nobody();
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(clerk.pw_uid),
            QStringLiteral("--regid=%1").arg(clerk.pw_gid),
            ids.isEmpty() ? QStringLiteral("--clear-groups")
                          : QStringLiteral("--groups=%1").arg(ids.join(QLatin1Char(',')))};
}

void ActingAsClerk::openToOthers(const QString& folder) {
    // Both paths are canonical, so a temporary folder reached through a symbolic link still
    // matches as a prefix.
    const QString top = QDir(QDir::tempPath()).canonicalPath();
    QDir dir(QFileInfo(folder).canonicalFilePath());
    // The slash ends the climb below the temporary folder: for /tmp/a/b it opens b, then a, and
    // leaves /tmp alone.
    for (; dir.path().startsWith(top + QLatin1Char('/')); dir.cdUp()) {
        struct stat status {};
        const QByteArray path = QFile::encodeName(dir.path());
        // Existing permission bits are kept and read and search for others added, so 0750 becomes
        // 0755.
        if (::stat(path.constData(), &status) != 0 ||
            ::chmod(path.constData(), (status.st_mode & 07777) | S_IROTH | S_IXOTH) != 0) {
            throw std::runtime_error("cannot open " + path.toStdString() + " to the clerk");
        }
    }
}
