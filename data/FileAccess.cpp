#include "data/FileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

bool isWritable(const QFileInfo& info) {
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & anyWrite) &&
           ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0;
}
