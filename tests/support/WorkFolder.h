#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh working folder for one test: a temporary folder filled by
// makeSampleFolder and made the current folder while the object lives, so the
// program finds olv.mdb, olv.bmp and the item pictures as in a real one. On
// destruction the previous current folder comes back and the folder is removed.
// Throws std::runtime_error when the folder cannot be made.
class WorkFolder {
public:
    enum Contents {
        Inventory,  // the sample inventory; cidb and ordb empty
        Demo,       // also a few customers, a pending and a shipped order
    };

    explicit WorkFolder(Contents contents = Inventory);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Absolute path of the folder.
    QString path() const;
    // Absolute path of a file in it, e.g. filePath("olv.mdb").
    QString filePath(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
