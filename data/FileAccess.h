#pragma once

class QFileInfo;

// Write permission as the file says it, also for root, who may write anyway: a file or
// folder nobody may write is read-only, whoever runs the program.
bool isWritable(const QFileInfo& info);
