/*
 * Takes a snapshot of a folder tree, hidden entries included, as a map from relative path to
 * contents, so that two snapshots can be compared.
 */
#include "tests/support/FolderContents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

std::map<QString, QByteArray> folderContents(const QString& path) {
    std::map<QString, QByteArray> contents;
    QDirIterator entries(path,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        QFile file(entry);
        // Relative keys let copies in different places compare equal; folders get a marker, so
        // empty ones count too.
        contents[QDir(path).relativeFilePath(entry)] =
            entries.fileInfo().isDir()       ? QByteArray("(a folder)")
            : file.open(QIODevice::ReadOnly) ? file.readAll()
                                             : QByteArray("(unreadable)");
    }
    return contents;
}
