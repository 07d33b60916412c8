#pragma once

#include <QString>

class QFileInfo;

// Write permission as the file says it, also for root, who may write anyway: a file or
// folder nobody may write is read-only, whoever runs the program.
bool isWritable(const QFileInfo& info);

// For a folder of an order file this user may not write: which folder must be writable,
// and by whom (the user running the program), and how an administrator gives it to the
// shop's users.
QString whoMustWrite(const QString& folder);

// Whether the file lies on a network file system (NFS, SMB, and user-space file systems
// such as sshfs), where SQLite's write-ahead log cannot share its index between the
// computers that open the file.
bool onNetworkFileSystem(const QString& path);
