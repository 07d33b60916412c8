#pragma once

#include <memory>

#include "launcher/ShopFolder.h"

class QApplication;

// olv-shop's questions as dialogs. The application starts only when one is needed, so
// the usual start shows nothing before olv's own window.
class ShopDialogs : public ShopQuestions {
public:
    ShopDialogs(int& argc, char** argv);
    ~ShopDialogs() override;

    QString chooseFolder(const QString& start, const QString& why) override;
    // No unless the clerk says yes: a share that is not mounted looks like an empty folder,
    // and a new database there would hand the clerk an empty shop.
    bool confirmNewDatabase(const QString& folder, bool heldBefore) override;
    void tell(const QString& message) override;

private:
    void begin();

    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};
