/*
 * Puts the launcher's questions to the clerk as modal Qt dialogs. The three public calls each go
 * through begin() first, because widgets need a QApplication; the first creates it, and later ones
 * reuse it until this object is destroyed.
 */
#include "launcher/ShopDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

const QString kTitle = QStringLiteral("Thornvale - order entry");

}  // namespace

ShopDialogs::ShopDialogs(int& argc, char** argv) : argc_(argc), argv_(argv) {}

// Defined here, where QApplication is a complete type, as the unique_ptr needs that to delete it.
ShopDialogs::~ShopDialogs() = default;

QString ShopDialogs::chooseFolder(const QString& start, const QString& why) {
    begin();
    if (!why.isEmpty()) {
        QMessageBox::warning(nullptr, kTitle,
                             why + QStringLiteral("\n\nChoose the shop's folder."));
    }
    return QFileDialog::getExistingDirectory(nullptr, QStringLiteral("The shop's folder"), start);
}

bool ShopDialogs::confirmNewDatabase(const QString& folder, bool heldBefore) {
    begin();
    const QString before = heldBefore
                               ? QStringLiteral(
                                     " This folder held the shop's database before: if it is a "
                                     "share that is not mounted, mount it and start again.")
                               : QString();
    // Both values go in through one arg() call, so a "%2" within the folder's name is left alone.
    const QString text = QStringLiteral(
                             "%1 holds no order database (olv.mdb).%2\n\nMake a new one "
                             "there, with the sample inventory and no customers?")
                             .arg(QDir::toNativeSeparators(folder), before);
    // No is the default button, and closing the dialog is not Yes either.
    return QMessageBox::question(nullptr, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void ShopDialogs::tell(const QString& message) {
    begin();
    QMessageBox::warning(nullptr, kTitle, message);
}

void ShopDialogs::begin() {
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
}
