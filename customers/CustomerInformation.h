#pragma once

#include <vector>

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

    void tf_customer_number_Change();
    void tf_first_name_Change();
    void tf_last_name_Change();
    void tf_address1_Change();
    void tf_address2_Change();
    void tf_city_Change();
    void tf_state_Change();
    void tf_zip_code_Change();
    void tf_phone_number_Change();

    void pb_search_Click();
    void pb_clear_Click();
    void pb_update_Click();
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
    };
    // The nine fields in the order of the record, customer_number first.
    std::vector<CustomerField> customerFields() const;

private:
    bool holdsAllFields(const Recordset& customers) const;
    void upperCaseFields();
    QString newCustomerNumber(DataControl& cidata);
    bool editStoredCustomer(DataControl& cidata, const QString& number);
    void writeFields(Recordset& customer);
    // A field's text without its last character, the caret after it, and a beep.
    void refuseLastCharacter(TextBox& box);
    void loadBanner();
};
