#include "customers/CustomerInformation.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <QAction>
#include <QLocale>

#include "common/DigitEntry.h"
#include "common/EngineFailure.h"
#include "common/MainForm.h"
#include "customers/CustomerSearch.h"
#include "customers/NumberSequence.h"
#include "data/DbError.h"
#include "data/Jet.h"
#include "data/Recordset.h"
#include "ordering/OrderItem.h"
#include "ui/Button.h"
#include "ui/Characters.h"
#include "ui/FormRegistry.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/Services.h"
#include "ui/TextBox.h"

namespace {

constexpr std::uint32_t kLightGrey = 0x00C0C0C0;
constexpr std::uint32_t kGrey = 0x00808080;
constexpr std::uint32_t kYellow = 0x0000FFFF;

const QString kCustomerNumber = QStringLiteral("customer_number");
const QString kUpdateFailure = QStringLiteral("Update Failure");
const QString kLineBreak = QStringLiteral("\r\n");

// Digits come out as 555-123-4567: a dash goes in at the 4th and 8th characters unless the
// clerk typed it there, and a 13th character is taken out again.
const DigitGroups kPhoneDigits{QLatin1Char('-'), {4, 8}, 13};
// At most five digits; "-" is not taken.
const DigitGroups kZipDigits{QChar(), {}, 6};

// The most customers one prefix holds: four digits fill the number box.
constexpr std::int64_t kLastSequence = 9999;

// The four characters every number of a customer starts with: three of the last name,
// padded with X, and the first initial. Whole characters, so an emoji is not cut in half.
QString customerPrefix(const QString& firstName, const QString& lastName) {
    QString prefix = leftCharacters(lastName, 3);
    while (characterCount(prefix) < 3) {
        prefix += QLatin1Char('X');
    }
    return prefix + leftCharacters(firstName, 1);
}

// The caption without its access-key marker, as the clerk reads it: "&Add" -> "Add".
QString plainCaption(const QString& caption) {
    return QString(caption).remove(QLatin1Char('&'));
}

}  // namespace

const QString CustomerInformation::AddCaption = QStringLiteral("&Add");
const QString CustomerInformation::UpdateCaption = QStringLiteral("&Update");

design::FormDesign CustomerInformation::design() {
    using namespace design;
    using Self = CustomerInformation;
    const char* frame = "frm_customer_information";
    const BackColor lightGrey{kLightGrey};
    // clang-format off
    return {
        // name                   kind                caption                 left   top  width height  properties
        {"CustomerInformation",   FormKind::MdiChild, "Customer Information", 2385, 1545, 5580, 4515,  {lightGrey, FixedSingle, NoMinMax}},
        {
            //      member / name                                 caption                 left   top  width height  properties
            control(st_olv_banner, "st_olv_banner",                   "Thornvale",              75,   75, 2175,  615, {lightGrey, Font{"Times New Roman", 14.25, true}}),
            control(OLV_Picture, "OLV_Picture",                       "",                     2550,    0, 3015,  915, {lightGrey, NoBorder, Picture{kBuiltInBanner}}),
            control(frm_customer_information, "frm_customer_information", "Customer Information", 150, 825, 3915, 3540, {lightGrey}),
            control(st_customer_number, "st_customer_number",         "Customer #:",            75,  375, 1065,  255, {RightAligned, lightGrey}, frame),
            control(tf_customer_number, "tf_customer_number",         "",                     1275,  375, 1170,  330, {BackColor{kGrey}, ForeColor{kYellow}, MaxLength{8}, Font{"Times New Roman", 9.75, true}, on::Change(&Self::field_Change)}, frame),
            control(st_first_name, "st_first_name",                   "First Name:",           300,  900,  855,  255, {RightAligned, lightGrey}, frame),
            control(tf_first_name, "tf_first_name",                   "",                     1275,  825, 2280,  285, {Font{"MS Sans Serif", 8.25, true}, on::Change(&Self::field_Change)}, frame),
            control(st_last_name, "st_last_name",                     "Last Name:",            300, 1200,  870,  255, {RightAligned, lightGrey}, frame),
            control(tf_last_name, "tf_last_name",                     "",                     1275, 1125, 2280,  285, {Font{"MS Sans Serif", 8.25, true}, on::Change(&Self::field_Change)}, frame),
            control(st_address, "st_address",                         "Address:",              450, 1500,  735,  270, {RightAligned, lightGrey}, frame),
            control(tf_address1, "tf_address1",                       "",                     1275, 1500, 2280,  285, {on::Change(&Self::field_Change)}, frame),
            control(tf_address2, "tf_address2",                       "",                     1275, 1800, 2280,  285, {on::Change(&Self::field_Change)}, frame),
            control(st_city, "st_city",                               "City:",                 600, 2175,  570,  255, {RightAligned, lightGrey}, frame),
            control(tf_city, "tf_city",                               "",                     1275, 2100, 2280,  285, {on::Change(&Self::field_Change)}, frame),
            control(st_state, "st_state",                             "State:",                600, 2475,  570,  270, {RightAligned, lightGrey}, frame),
            control(tf_state, "tf_state",                             "",                     1275, 2400,  795,  285, {on::Change(&Self::field_Change)}, frame),
            control(st_zip_code, "st_zip_code",                       "Zip:",                  675, 2775,  495,  270, {RightAligned, lightGrey}, frame),
            control(tf_zip_code, "tf_zip_code",                       "",                     1275, 2700, 1305,  285, {on::Change(&Self::tf_zip_code_Change), pastesTyped(kZipDigits)}, frame),
            control(st_phone_number, "st_phone_number",               "Phone:",                525, 3150,  690,  255, {RightAligned, lightGrey}, frame),
            control(tf_phone_number, "tf_phone_number",               "",                     1275, 3075, 1815,  285, {on::Change(&Self::tf_phone_number_Change), pastesTyped(kPhoneDigits)}, frame),
            control(pb_search, "pb_search",                           "&Search",              4275, 1050, 1140,  315, {lightGrey, Default, on::Click(&Self::pb_search_Click)}),
            control(pb_clear, "pb_clear",                             "C&lear",               4275, 1425, 1140,  315, {lightGrey, Disabled, on::Click(&Self::pb_clear_Click)}),
            control(pb_update, "pb_update",                           AddCaption,             4275, 1800, 1140,  315, {lightGrey, Disabled, on::Click(&Self::pb_update_Click)}),
            control(pb_place_order, "pb_place_order",                 "&Order",               4275, 2775, 1140,  315, {lightGrey, Disabled, Invisible, on::Click(&Self::pb_place_order_Click)}),
            control(pb_exit, "pb_exit",                               "E&xit",                4275, 4050, 1140,  315, {lightGrey, on::Click(&Self::pb_exit_Click)}),
            dataControl(SearchData, "SearchData",                     "SearchData",           1425, 4200, 2040,  300),
        }};
    // clang-format on
}

void CustomerInformation::Form_Load() {
    setLeft(0);
    setTop(0);
    olv().mnu_search->setEnabled(pb_search->isEnabled());
    pb_clear_Click();
    loadBanner();
}

void CustomerInformation::loadBanner() {
    // The picture file may be busy for a moment (a copy still being written):
    // one more try. Without it the built-in banner stays.
    try {
        OLV_Picture->setPicture(QStringLiteral("olv.bmp"));
    } catch (const std::runtime_error&) {
        try {
            OLV_Picture->setPicture(QStringLiteral("olv.bmp"));
        } catch (const std::runtime_error&) {
        }
    }
}

void CustomerInformation::Form_Unload() {
    olv().mnu_order_item->setEnabled(false);
    olv().mnu_search->setEnabled(false);
}

void CustomerInformation::CheckEnableClear() {
    const std::vector<CustomerField> fields = customerFields();
    pb_clear->setEnabled(std::any_of(fields.begin(), fields.end(), [](const CustomerField& field) {
        return !field.box->Text().isEmpty();
    }));
}

void CustomerInformation::CheckEnableAddUpdate() {
    const std::vector<CustomerField> fields = customerFields();
    const bool complete = std::all_of(fields.begin(), fields.end(), [](const CustomerField& field) {
        return !field.required || !field.box->Text().isEmpty();
    });
    const bool hasNumber = !tf_customer_number->Text().isEmpty();
    const QString caption = pb_update->Caption();
    pb_update->setEnabled(complete && ((hasNumber && caption == UpdateCaption) ||
                                       (!hasNumber && caption == AddCaption)));
    pb_place_order->setEnabled(hasNumber && pb_update->isEnabled());
    // The menu's "&Add" and "&Update" say what pb_update would do if pressed now.
    olv().mnu_add->setEnabled(pb_update->isEnabled() && caption == AddCaption);
    olv().mnu_update->setEnabled(pb_update->isEnabled() && caption == UpdateCaption);
    olv().mnu_order_item->setEnabled(pb_place_order->isEnabled());
    olv().mnu_search->setEnabled(pb_search->isEnabled());
}

void CustomerInformation::field_Change() {
    CheckEnableClear();
    CheckEnableAddUpdate();
}

void CustomerInformation::tf_phone_number_Change() {
    field_Change();
    filterTyping(*tf_phone_number, kPhoneDigits);
}

void CustomerInformation::tf_zip_code_Change() {
    field_Change();
    filterTyping(*tf_zip_code, kZipDigits);
}

void CustomerInformation::pb_search_Click() {
    forms.get<CustomerSearch>().MyLoad();
}

void CustomerInformation::pb_clear_Click() {
    for (const CustomerField& field : customerFields()) {
        field.box->setText(QString());
    }
    pb_update->setCaption(AddCaption);
    tf_customer_number->setEnabled(true);
    pb_search->setEnabled(true);
    storedNumber_.clear();
}

void CustomerInformation::pb_update_Click() {
    storeShownCustomer();
}

// In add mode as a new customer with a number of its own, in update mode over the stored
// customer the form shows; cidata is left on it. When nothing can be stored the form goes
// back to what it was before and the clerk is told why.
bool CustomerInformation::storeShownCustomer() {
    const bool adding = pb_update->Caption() == AddCaption;
    if (!adding && refuseUpdateOfAnother()) {
        return false;
    }
    const QStringList typed = fieldTexts();
    upperCaseFields();
    if (const std::optional<Refusal> refused = storeCustomer(adding)) {
        setFieldTexts(typed);
        services().MsgBox(refused->text, refused->style, kUpdateFailure);
        return false;
    }
    const QString number = tf_customer_number->Text();
    storedNumber_ = number;
    if (adding) {
        tf_customer_number->setEnabled(false);
        pb_update->setCaption(UpdateCaption);
        CheckEnableAddUpdate();
    }
    DataControl& cidata = olv().cidata;
    cidata.Refresh();
    cidata.recordset()->FindFirst(fieldIsExactly(kCustomerNumber, number));
    return true;
}

// Writes the form's fields into cidb, or says why nothing was stored. The one INSERT
// or UPDATE is all that is written, so a refused one leaves the file as it was.
std::optional<CustomerInformation::Refusal> CustomerInformation::storeCustomer(bool adding) {
    DataControl& cidata = olv().cidata;
    try {
        if (adding) {
            const std::optional<QString> number = newCustomerNumber(cidata);
            if (!number) {
                return Refusal{
                    QStringLiteral("Customer numbers starting with %1 are used up: there can be "
                                   "no more than %2 of them.")
                            .arg(customerPrefix(tf_first_name->Text(), tf_last_name->Text()),
                                 QLocale(QLocale::English).toString(kLastSequence)) +
                        kLineBreak + QStringLiteral("Nothing was stored."),
                    MB_ICONWARNING};
            }
            tf_customer_number->setText(*number);
            cidata.recordset()->AddNew();
        } else if (!editStoredCustomer(cidata, storedNumber_)) {
            return Refusal{
                QStringLiteral("Customer %1 is not on file; nothing was stored").arg(storedNumber_),
                MB_ICONWARNING};
        }
        if (writeFields(*cidata.recordset(), adding)) {
            cidata.recordset()->Update();
        } else {
            cidata.recordset()->CancelUpdate();
        }
        return std::nullopt;
    } catch (const DbError& error) {
        if (const std::shared_ptr<Recordset> customers = cidata.recordset()) {
            customers->CancelUpdate();
        }
        return Refusal{
            engineFailureText(
                QStringLiteral("The customer was not stored"), error,
                QStringLiteral("Nothing was written, and the form keeps what you typed: press "
                               "%1 again once that is put right.")
                    .arg(plainCaption(pb_update->Caption()))),
            MB_ICONERROR};
    }
}

// An update writes only to the stored customer the form shows; true, with the clerk
// told why and what to do, when the form shows none or its number is not that one's.
bool CustomerInformation::refuseUpdateOfAnother() {
    const QString number = tf_customer_number->Text();
    if (!storedNumber_.isEmpty() && number == storedNumber_) {
        return false;
    }
    const QString why =
        storedNumber_.isEmpty()
            ? QStringLiteral("This form does not show a stored customer, so nothing was stored.")
            : QStringLiteral(
                  "Customer number %1 is not the number of the customer shown, %2, "
                  "so nothing was stored.")
                  .arg(number, storedNumber_);
    services().MsgBox(why + kLineBreak +
                          QStringLiteral("To add a new customer, press Clear and type it in; to "
                                         "change a stored one, Search for it and Select it."),
                      MB_ICONWARNING, kUpdateFailure);
    return true;
}

std::vector<CustomerInformation::CustomerField> CustomerInformation::customerFields() const {
    return {{"customer_number", tf_customer_number, false},
            {"first_name", tf_first_name, true},
            {"last_name", tf_last_name, true},
            {"address_1", tf_address1, true},
            {"ADDRESS_2", tf_address2, false},
            {"city", tf_city, true},
            {"state", tf_state, true},
            {"zip_code", tf_zip_code, true},
            {"PHONE_NUMBER", tf_phone_number, true}};
}

QStringList CustomerInformation::fieldTexts() const {
    QStringList texts;
    for (const CustomerField& field : customerFields()) {
        texts << field.box->Text();
    }
    return texts;
}

void CustomerInformation::setFieldTexts(const QStringList& texts) {
    const std::vector<CustomerField> fields = customerFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].box->setText(texts.value(qsizetype(i)));
    }
}

void CustomerInformation::showStoredCustomer(const Recordset& customer) {
    for (const CustomerField& field : customerFields()) {
        field.box->setText(customer.Fields(QLatin1String(field.name)).text());
    }
    storedNumber_ = customer.Fields(kCustomerNumber).text();
}

void CustomerInformation::upperCaseFields() {
    for (const CustomerField& field : customerFields()) {
        field.box->setText(field.box->Text().toUpper());
    }
}

// Whether a recordset can take all nine fields of a customer.
bool CustomerInformation::holdsAllFields(const Recordset& customers) const {
    const std::vector<CustomerField> fields = customerFields();
    return std::all_of(fields.begin(), fields.end(), [&customers](const CustomerField& field) {
        return customers.HasField(QLatin1String(field.name));
    });
}

// One more than the greatest sequence stored with the customer's prefix, so no number is
// issued twice whatever order the engine lists them in; none when the prefix is full.
// cidata is left on the prefix's customers, SearchData sharing its recordset.
std::optional<QString> CustomerInformation::newCustomerNumber(DataControl& cidata) {
    const QString prefix = customerPrefix(tf_first_name->Text(), tf_last_name->Text());
    const QString withPrefix =
        QStringLiteral("[customer_number] LIKE ") +
        quoteText(QLatin1Char('*') + escapeLikePattern(prefix) + QLatin1Char('*'));
    cidata.RecordSource = QStringLiteral("SELECT * from cidb where ") + withPrefix;
    cidata.Refresh();
    SearchData.setRecordset(cidata.recordset());
    Recordset& customers = *SearchData.recordset();
    std::int64_t greatest = 0;
    for (customers.FindFirst(withPrefix); !customers.NoMatch(); customers.FindNext(withPrefix)) {
        greatest = std::max(greatest, sequenceOf(customers.Fields(kCustomerNumber).text(), prefix));
    }
    if (greatest >= kLastSequence) {
        return std::nullopt;
    }
    return prefix + sequenceText(greatest + 1);
}

// Puts cidata on the stored record with the number and starts editing it. A selection
// that lacks the record or some of the fields gives way to the whole table; false when
// the number is not stored at all.
bool CustomerInformation::editStoredCustomer(DataControl& cidata, const QString& number) {
    const auto findIn = [this, &cidata, &number] {
        const std::shared_ptr<Recordset> customers = cidata.recordset();
        if (!customers || !holdsAllFields(*customers)) {
            return false;
        }
        customers->FindFirst(fieldIsExactly(kCustomerNumber, number));
        return !customers->NoMatch();
    };
    if (!findIn()) {
        cidata.RecordSource = QStringLiteral("SELECT * from cidb");
        cidata.Refresh();
        if (!findIn()) {
            return false;
        }
    }
    cidata.recordset()->Edit();
    return true;
}

// Every field of a new customer, but of a stored one only those the form changed: a
// field as stored may hold what no box shows again (bytes that are not UTF-8), and an
// unchanged customer is not written at all. False when nothing is to be written.
bool CustomerInformation::writeFields(Recordset& customer, bool adding) {
    bool changed = false;
    for (const CustomerField& field : customerFields()) {
        const QString name = QLatin1String(field.name);
        if (adding || customer.Fields(name).text() != field.box->Text()) {
            customer.Collect(name, field.box->Text());
            changed = true;
        }
    }
    return changed;
}

void CustomerInformation::pb_place_order_Click() {
    // A store that failed has said why; no order for a customer not stored as shown.
    if (!storeShownCustomer()) {
        return;
    }
    OrderItem::openFor(tf_customer_number->Text());
    Unload();
}

void CustomerInformation::pb_exit_Click() {
    services().End(0);
}
