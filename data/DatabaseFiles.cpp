#include "data/DatabaseFiles.h"

#include <filesystem>
#include <system_error>

#include <QFile>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

fs::path nativePath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// The path with every link followed, as far as the files exist; a link whose target is
// missing still leads to that target, which may be made later.
fs::path resolved(const fs::path& given) {
    std::error_code error;
    fs::path path = fs::absolute(given, error);
    if (error) {
        return given.lexically_normal();
    }
    for (int hops = 0; hops < 40 && fs::is_symlink(path, error); ++hops) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

bool sameInode(const fs::path& a, const fs::path& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace

QStringList databaseFiles(const QString& path) {
    return {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
            path + QStringLiteral("-shm")};
}

QString databaseFileAt(const QString& candidate, const QString& database) {
    const fs::path asked = nativePath(candidate);
    const fs::path where = resolved(asked);
    for (const QString& file : databaseFiles(database)) {
        const fs::path own = nativePath(file);
        // A hard link has no other path to compare; a missing file has no inode.
        if (sameInode(asked, own) || where == resolved(own)) {
            return file;
        }
    }
    return {};
}
