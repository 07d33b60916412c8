#pragma once

#include <QString>
#include <QStringList>

// Makes a working folder for the program: dir (made when missing) receives
// olv.mdb with the sample inventory, the banner olv.bmp and the item pictures in
// items/. With demo, olv.mdb also holds a few customers and their orders; without,
// cidb and ordb are empty. An existing olv.mdb is replaced only with force, and
// never while a running program holds it; returns what replacing it discarded of its
// journals (replaceDatabase). Throws std::runtime_error saying what failed; a failed
// run leaves no new olv.mdb behind. Needs a QGuiApplication (the pictures carry text).
QStringList makeSampleFolder(const QString& dir, bool force = false, bool demo = false);
