#pragma once

class QFileInfo;
class QString;

// Write permission as the file says it, also for root, who may write anyway: a file or
// folder nobody may write is read-only, whoever runs the program.
bool isWritable(const QFileInfo& info);

// Whether the file lies on a network file system (NFS, SMB, and user-space file systems
// such as sshfs), where SQLite's write-ahead log cannot share its index between the
// computers that open the file.
bool onNetworkFileSystem(const QString& path);
