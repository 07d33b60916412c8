#include "data/FileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>
#include <unistd.h>

bool isWritable(const QFileInfo& info) {
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & anyWrite) &&
           ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
}

bool onNetworkFileSystem(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) {
        return false;
    }
    // The magic numbers of linux/magic.h and of the file systems that do not list there.
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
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
