#pragma once

#include <map>

#include <QByteArray>
#include <QString>

// Everything in a folder and below it, hidden files too: each file with its bytes, each
// folder as "(a folder)", so that a file made, changed or removed shows.
std::map<QString, QByteArray> folderContents(const QString& path);
