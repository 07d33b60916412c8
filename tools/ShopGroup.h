#pragma once

#include <sys/types.h>

#include <QString>

// The group of the users who run olv on a shop's folder. olv writes olv.mdb and, beside
// it, its log files and the clerk's backups, so the folder and the file must be the
// group's to write, and what olv makes in the folder the group's too (set-group-ID), so
// that every clerk may write what another clerk's run left there.
class ShopGroup {
public:
    // Throws std::runtime_error when there is no such group, or when this user may not
    // give files to it (only root and the group's members may).
    explicit ShopGroup(const QString& name);

    // The folder becomes the group's: its members may write in it, and new files in it
    // are the group's.
    void shareFolder(const QString& folder) const;
    // The file becomes the group's, readable by it, and writable when writable is set; a
    // folder with everything in it. Throws std::runtime_error.
    void share(const QString& path, bool writable) const;

private:
    void give(const QString& path, mode_t add) const;

    QString name_;
    gid_t gid_ = 0;
};
