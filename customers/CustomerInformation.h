#pragma once

#include <optional>
#include <vector>

#include <QStringList>

#include "data/DataControl.h"
#include "ui/Form.h"

class Button;
class Frame;
class Label;
class PictureBox;
class Recordset;
class TextBox;

// The customer form: one customer's details, typed by the clerk or chosen in
// the customer search. Its fields are the criteria of the search and the
// customer of the order; the caption of pb_update ("&Add" or "&Update") is its
// mode. The main menu's "&Search", "&Add", "&Update" and "Order &Item" mirror it.
// It remembers which stored customer it shows, so that an update never writes
// over another one.
class CustomerInformation : public Form {
    Q_OBJECT
public:
    // The captions of pb_update, which are the form's mode.
    static const QString AddCaption;
    static const QString UpdateCaption;

    design::FormDesign design() override;

    void Form_Load() override;
    void Form_Unload() override;

    void CheckEnableClear();
    void CheckEnableAddUpdate();

    // Change of every field without a filter of its own: the enable rules.
    void field_Change();
    void tf_zip_code_Change();
    void tf_phone_number_Change();

    void pb_search_Click();
    void pb_clear_Click();
    void pb_update_Click();
    // What pb_update does; false when nothing was stored (the clerk has been told why),
    // so that a caller such as "&Order" goes no further.
    bool storeShownCustomer();
    void pb_place_order_Click();
    void pb_exit_Click();

    Label* st_olv_banner = nullptr;
    PictureBox* OLV_Picture = nullptr;
    Frame* frm_customer_information = nullptr;
    Label* st_customer_number = nullptr;
    TextBox* tf_customer_number = nullptr;
    Label* st_first_name = nullptr;
    TextBox* tf_first_name = nullptr;
    Label* st_last_name = nullptr;
    TextBox* tf_last_name = nullptr;
    Label* st_address = nullptr;
    TextBox* tf_address1 = nullptr;
    TextBox* tf_address2 = nullptr;
    Label* st_city = nullptr;
    TextBox* tf_city = nullptr;
    Label* st_state = nullptr;
    TextBox* tf_state = nullptr;
    Label* st_zip_code = nullptr;
    TextBox* tf_zip_code = nullptr;
    Label* st_phone_number = nullptr;
    TextBox* tf_phone_number = nullptr;
    Button* pb_search = nullptr;
    Button* pb_clear = nullptr;
    Button* pb_update = nullptr;
    Button* pb_place_order = nullptr;
    Button* pb_exit = nullptr;
    DataControl SearchData;

    // A text field and the cidb field it shows.
    struct CustomerField {
        const char* name;
        TextBox* box;
        bool required;  // for storing
    };
    // The nine fields in the order of the record, customer_number first.
    std::vector<CustomerField> customerFields() const;

    // Shows a stored customer (the current record of customer), field by field, as
    // the one an update writes to.
    void showStoredCustomer(const Recordset& customer);

private:
    // Why nothing was stored, as the message box tells it.
    struct Refusal {
        QString text;
        int style;
    };

    QStringList fieldTexts() const;
    void setFieldTexts(const QStringList& texts);
    bool holdsAllFields(const Recordset& customers) const;
    void upperCaseFields();
    std::optional<Refusal> storeCustomer(bool adding);
    bool refuseUpdateOfAnother();
    std::optional<QString> newCustomerNumber(DataControl& cidata);
    bool editStoredCustomer(DataControl& cidata, const QString& number);
    bool writeFields(Recordset& customer, bool adding);
    void loadBanner();

    // The number of the stored customer the form shows, chosen in the search or just
    // added; empty when it shows none (a new customer, or criteria of a search).
    QString storedNumber_;
};
