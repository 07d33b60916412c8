/*
 * Hands files and folders to a Unix group by changing their group and adding permission bits. The
 * constructor resolves the name and checks membership, so a bad group is refused before any file
 * is touched. Both sharing calls then end in one helper, which throws at the first path that
 * fails; paths already changed stay changed.
 */
#include "tools/ShopGroup.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

bool isMember(gid_t gid) {
    if (::geteuid() == 0 || ::getegid() == gid) {
        return true;
    }
    // The first call only asks for the number of groups. The effective group is tested above
    // because the system need not list it here.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<size_t>(i)] == gid) {
            return true;
        }
    }
    return false;
}

}  // namespace

ShopGroup::ShopGroup(const QString& name) : name_(name) {
    const struct group* found = ::getgrnam(QFile::encodeName(name).constData());
    if (!found) {
        fail(QStringLiteral("there is no group named %1").arg(name));
    }
    gid_ = found->gr_gid;
    if (!isMember(gid_)) {
        fail(QStringLiteral("only root and the members of the group %1 may give it files")
                 .arg(name));
    }
}

void ShopGroup::shareFolder(const QString& folder) const {
    give(folder, S_IRWXG | S_ISGID);
}

void ShopGroup::share(const QString& path, bool writable) const {
    // For a folder, writable has no effect: folders get read and search, files read only.
    const mode_t read = S_IRGRP;
    if (!QFileInfo(path).isDir()) {
        give(path, writable ? read | S_IWGRP : read);
        return;
    }
    give(path, read | S_IXGRP);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        give(entry, entries.fileInfo().isDir() ? read | S_IXGRP : read);
    }
}

// Bits are only added: 0644 with group read and write becomes 0664. An owner of -1 leaves the
// owner as it is. The mode is set last because changing the group can clear the set-ID bits.
void ShopGroup::give(const QString& path, mode_t add) const {
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0 ||
        ::chown(native.constData(), static_cast<uid_t>(-1), gid_) != 0 ||
        ::chmod(native.constData(), (status.st_mode & 07777) | add) != 0) {
        fail(QStringLiteral("%1: cannot give it to the group %2: %3")
                 .arg(path, name_, QString::fromLocal8Bit(std::strerror(errno))));
    }
}
