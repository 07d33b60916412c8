/*
 * Asks the system about a path: whether this user may write it, who would have to be able to, and
 * whether it lies on a network. No state is kept, so each call sees the present permissions and
 * mounts. isWritable() and whoMustWrite() both go by the real user id, so the message names the
 * user who was tested.
 */
#include "data/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <pwd.h>
#include <sys/vfs.h>
#include <unistd.h>

bool isWritable(const QFileInfo& info) {
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // The mode bits are needed because access() lets root write where no bit allows it. access()
    // adds what the bits cannot tell, such as a read-only mount.
    return (info.permissions() & anyWrite) &&
           ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
}

QString whoMustWrite(const QString& folder) {
    const struct passwd* user = ::getpwuid(::getuid());
    const QString name =
        user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("number %1").arg(::getuid());
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
    return QStringLiteral(
               "The folder %1 and olv.mdb in it must be writable by the user %2, who "
               "runs the program. An administrator can give them to a group of the "
               "shop's users that %2 is in: chgrp -R GROUP %1; chmod -R g+rwX %1; "
               "chmod g+s %1 (olv-makedb --group GROUP makes a new folder so).")
        .arg(path, name);
}

bool onNetworkFileSystem(const QString& path) {
    struct statfs fs {};
    // A path that cannot be examined, such as a missing one, counts as local.
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) {
        return false;
    }
    // The magic numbers of linux/magic.h and of the file systems that do not list there.
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        // A local FUSE mount reports the same number as sshfs, so it counts as a network one too.
        case 0x65735546:  // FUSE
        case 0x564C:      // NCP
        case 0x5346414F:  // AFS
        case 0x01021997:  // 9P
        case 0x73757245:  // Coda
        case 0x00C36400:  // Ceph
        case 0x0BD00BD0:  // Lustre
        case 0x47504653:  // GPFS
            return true;
        default:
            return false;
    }
}
