#pragma once

#include <memory>

#include "common/MainForm.h"

class Database;

// The main window: start-up, the main menu and the four data controls through
// which the forms reach the tables.
class OLV : public MainForm {
    Q_OBJECT
public:
    // With the program's icon, which every form and dialog of it shows.
    OLV();

    design::FormDesign design() override;

    // The start-up sequence.
    void Form_Load() override;
    void Form_Unload() override;

    // Paths from the settings store; on failure they report it and end the
    // program (returning "").
    QString GetDatabaseName();
    QString GetInstallDir();

    void mnu_backup_Click();
    void mnu_exit_Click();
    void mnu_information_Click();
    void mnu_search_Click();
    void mnu_add_Click();
    void mnu_update_Click();
    void mnu_order_item_Click();
    void mnu_ship_order_Click();
    void mnu_order_status_Click();
    void mnu_about_Click();

    QString DatabasePath;

    // Takes the verdict of the file's quick check once it is in: a damaged file is
    // refused as at start-up, every form unloaded first.
    void takeCheckVerdict();

private:
    bool openDatabase();

    // The file whose quick check was still running when the customer form came up.
    std::shared_ptr<Database> checking_;
};
