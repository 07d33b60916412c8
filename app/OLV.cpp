#include "app/OLV.h"

#include <csignal>
#include <stdexcept>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include "app/About.h"
#include "app/DatabaseBackup.h"
#include "app/ProgramIdentity.h"
#include "customers/CustomerInformation.h"
#include "customers/CustomerSearch.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/FileAccess.h"
#include "data/Recordset.h"
#include "fulfilment/ShipOrder.h"
#include "fulfilment/ShipStatus.h"
#include "testhook/vexaspy_support.h"
#include "tools/OrderSchema.h"
#include "ui/FormRegistry.h"
#include "ui/Screen.h"
#include "ui/Services.h"
#include "ui/Twips.h"

namespace {

constexpr std::uint32_t kApplicationWorkspace = 0x8000000C;
// No button set has this value; the message box shows it as an error with OK.
constexpr int kSettingsErrorStyle = 15;

const QString kCaption = QStringLiteral("Thornvale - order entry");
const QString kSettingsApplication = QStringLiteral("Varnholt");
const QString kSettingsSection = QStringLiteral("Options");
const QString kRerunApplet = QStringLiteral("Please re-run Varnholt File Locations applet");
const QString kLineBreak = QStringLiteral("\r\n");

// A file refused at start-up, and what the clerk or an administrator can do about it where
// the folder is not the shop's or not the clerk's to write.
QString refusal(const DbError& error, const QString& path) {
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    QString advice;
    if (!file.exists() && !file.isSymLink()) {
        advice = QStringLiteral(
                     "There is no order database in %1. olv-makedb makes one there; "
                     "olv-shop --choose starts the program in the shop's folder.")
                     .arg(folder);
    } else if (error.primaryCode() == SQLITE_READONLY) {
        advice = whoMustWrite(file.absolutePath());
    }
    return advice.isEmpty() ? error.message() : error.message() + kLineBreak + kLineBreak + advice;
}

}  // namespace

OLV::OLV() {
    setWindowIcon(programIcon());
}

design::FormDesign OLV::design() {
    using namespace design;
    // clang-format off
    return {
        // name   kind                 caption   left   top  width height  properties
        {"OLV",   FormKind::MdiChild,  kCaption, 2070, 1875, 8445, 5730,  {BackColor{kApplicationWorkspace}}},
        {
            //          member / name          caption    left   top  width height  properties
            dataControl(cidata, "cidata",      "cidata",     0,    0, 8445,  390, {RecordSource{"cidb"}, Exclusive}),
            dataControl(indata, "indata",      "indata",     0,  390, 8445,  360, {RecordSource{"indb"}}),
            dataControl(ordata, "ordata",      "ordata",     0,  750, 8445,  360, {RecordSource{"ordb"}}),
            dataControl(tempdata, "tempdata",  "Data1",      0, 1110, 8445,  330, {RecordSource{"ordb"}}),
        },
        {
            // item                caption          under            enabled  click  member
            {"mnu_file",           "&File",         "",              true,    {}},
            {"mnu_backup",         "&Back Up...",   "mnu_file",      true,    {on::Click(&OLV::mnu_backup_Click)}},
            {"mnu_exit",           "E&xit",         "mnu_file",      true,    {on::Click(&OLV::mnu_exit_Click)}},
            {"mnu_customer",       "&Customer",     "",              true,    {}},
            {"mnu_information",    "&Information",  "mnu_customer",  true,    {on::Click(&OLV::mnu_information_Click)}},
            {"mnu_search",         "&Search",       "mnu_customer",  false,   {on::Click(&OLV::mnu_search_Click)}, &mnu_search},
            {"mnu_add",            "&Add",          "mnu_customer",  false,   {on::Click(&OLV::mnu_add_Click)}, &mnu_add},
            {"mnu_update",         "&Update",       "mnu_customer",  false,   {on::Click(&OLV::mnu_update_Click)}, &mnu_update},
            {"mnu_order",          "&Order",        "",              true,    {}},
            {"mnu_order_item",     "Order &Item",   "mnu_order",     false,   {on::Click(&OLV::mnu_order_item_Click)}, &mnu_order_item},
            {"mnu_ship_order",     "&Ship Order",   "mnu_order",     true,    {on::Click(&OLV::mnu_ship_order_Click)}},
            {"mnu_order_status",   "&Order Status", "mnu_order",     true,    {on::Click(&OLV::mnu_order_status_Click)}, &mnu_order_status},
            {"mnu_help",           "&Help",         "",              true,    {}},
            {"mnu_about",          "&About",        "mnu_help",      true,    {on::Click(&OLV::mnu_about_Click)}},
        }};
    // clang-format on
}

void OLV::Form_Load() {
    // A write past a file-size limit must fail as on a full disk, which the forms report,
    // instead of ending the program with SIGXFSZ and what the clerk typed with it.
    std::signal(SIGXFSZ, SIG_IGN);
    DatabasePath = QStringLiteral("olv.mdb");
    StartTestHook();
    setLeft(twips::centred(Screen::Width(), Width()));
    setTop(twips::centred(Screen::Height(), Height()));
    Show();
    services().DoEvents();
    About& splash = forms.get<About>();
    splash.Show();
    splash.ZOrder();
    services().DoEvents();
    if (!openDatabase()) {
        return;
    }
    forms.get<CustomerInformation>();
    if (About* about = forms.loaded<About>(); about && about->Visible()) {
        about->Unload();
    }
    takeCheckVerdict();  // a small file's is in already
}

// Opens the file once to prove it opens and is whole, then points the data
// controls at it. A file that cannot be used is reported with its name and the
// reason, and the program ends with a failure status; it never makes a new file
// and writes nothing into one it refuses.
bool OLV::openDatabase() {
    try {
        // Every table and field the forms use, and nothing that would run code of its own
        // on their reads and writes, is proved before cidata holds the file and sets its
        // journal, so a file the program cannot use is left as it was, and a missing field
        // is named now rather than when the clerk's first store fails. A log or journal
        // beside the file must give such a file too before it is played in.
        const std::shared_ptr<Database> database =
            Database::open(DatabasePath, Database::Access::Shared, requireOrderTables);
        // The check reads every page, most of a second for a large shop's file. Where
        // holding the file writes nothing into it, the customer form comes up at once and
        // the verdict follows; no write is made before it.
        database->startQuickCheck([] {
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    if (auto* main = qobject_cast<OLV*>(forms.mainWindowOrNull())) {
                        main->takeCheckVerdict();
                    }
                },
                Qt::QueuedConnection);
        });
        // Opening a table reads none of its keys until they are asked for.
        database->OpenRecordset(QStringLiteral("cidb"));
        for (DataControl* data : {&cidata, &indata, &ordata, &tempdata}) {
            data->DatabaseName = DatabasePath;
        }
        cidata.Refresh();
        indata.Refresh();
        ordata.Refresh();
        checking_ = database;
        return true;
    } catch (const DbError& error) {
        services().MsgBox(refusal(error, DatabasePath), MB_ICONERROR, kCaption);
        services().End(1);
        return false;
    }
}

void OLV::takeCheckVerdict() {
    if (!checking_ || !checking_->quickCheckDone()) {
        return;
    }
    const std::shared_ptr<Database> checked = std::move(checking_);
    checking_.reset();
    try {
        checked->awaitQuickCheck();
    } catch (const DbError& error) {
        if (services().Ended()) {
            return;
        }
        // Last loaded first: a dialog that unloads shows the form it came from.
        const std::vector<Form*> loaded = forms.loadedForms();
        for (auto form = loaded.rbegin(); form != loaded.rend(); ++form) {
            forms.unload(**form);
        }
        services().MsgBox(error.message(), MB_ICONERROR, kCaption);
        services().End(1);
    }
}

void OLV::Form_Unload() {}

QString OLV::GetDatabaseName() {
    const QString path =
        services().GetSetting(kSettingsApplication, kSettingsSection, QStringLiteral("Database"));
    if (path.isEmpty()) {
        services().MsgBox(
            QStringLiteral("Database Not Set In System Registry") + kLineBreak + kRerunApplet,
            kSettingsErrorStyle, QStringLiteral("ERROR"));
        services().End(1);
        return {};
    }
    try {
        services().FileDateTime(path);
        return path;
    } catch (const std::runtime_error&) {
        services().MsgBox(QStringLiteral("Database Not Found") + kLineBreak + path + kLineBreak +
                              kLineBreak + kRerunApplet,
                          kSettingsErrorStyle, QStringLiteral("ERROR"));
        services().End(1);
        return {};
    }
}

QString OLV::GetInstallDir() {
    const QString folder =
        services().GetSetting(kSettingsApplication, kSettingsSection, QStringLiteral("InstallDir"));
    QString message;
    if (folder.isEmpty()) {
        message = QStringLiteral("Installation Directory Not Set In System Registry") + kLineBreak +
                  kRerunApplet;
    } else if (!services().Dir(QDir(folder).filePath(QStringLiteral("tent.bmp"))).isEmpty()) {
        return folder;
    } else {
        message = QStringLiteral("Installation Directory Invalid") + kLineBreak + folder +
                  kLineBreak + kLineBreak + kRerunApplet;
    }
    services().MsgBox(message, kSettingsErrorStyle, QStringLiteral("ERROR"));
    services().End(1);
    return {};
}

void OLV::mnu_backup_Click() {
    if (const auto& customers = cidata.recordset()) {
        DatabaseBackup(*customers->database()).Run();
    }
}

void OLV::mnu_exit_Click() {
    services().End(0);
}

void OLV::mnu_information_Click() {
    forms.get<CustomerInformation>().Show();
}

void OLV::mnu_search_Click() {
    forms.get<CustomerSearch>().MyLoad();
}

// Enabled only while the customer form's button would add or update, which it then does.
void OLV::mnu_add_Click() {
    forms.get<CustomerInformation>().pb_update_Click();
}

void OLV::mnu_update_Click() {
    forms.get<CustomerInformation>().pb_update_Click();
}

void OLV::mnu_order_item_Click() {
    forms.get<CustomerInformation>().pb_place_order_Click();
}

void OLV::mnu_ship_order_Click() {
    forms.get<ShipOrder>().Show();
}

void OLV::mnu_order_status_Click() {
    forms.get<ShipStatus>().Show();
}

void OLV::mnu_about_Click() {
    forms.get<About>().Show();
}
