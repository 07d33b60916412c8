/*
 * Checks the customer form of a started program from the outside: keys, pastes and clicks go in,
 * and the shown text, enabled states, focus, beeps and messages are read back. Simple cases use a
 * fixture that holds the program and a reference to its form; those that need pasting or a whole
 * typed customer use CustomerClerk, which brings its own program. Tables of cases feed the
 * parameterised tests. The order of calls matters, because the form works out its enabled buttons
 * and menu items when a field changes, so the mode caption has to be set before the fields.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTest>

#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "tests/app/StartedProgram.h"
#include "tests/customers/CustomerClerk.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/RecordingServices.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace {

class CustomerForm : public ::testing::Test {
protected:
    CustomerForm() : form(program.customerForm()) {}

    // The clerk clicks into a field and types, key by key.
    void type(TextBox* field, const QString& keys) {
        // The click gives the field the focus, which keys sent straight to a widget would not do.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, keys);
    }

    // Stands before form, since members are initialised in order of declaration and the reference
    // is taken from the running program.
    StartedProgram program;
    CustomerInformation& form;
};

// Keys typed one by one into a filtered field, and what the field shows then.
struct TypingCase {
    const char* field;
    const char* keys;
    const char* shown;
    // The count for the whole run of keys: in 55512345678 ten digits fill 555-123-4567 and the
    // eleventh is refused with one beep.
    int beeps;
};

void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << c.field << " \"" << c.keys << '"';
}

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one of CustomerForm.
class InputFilter : public CustomerForm, public ::testing::WithParamInterface<TypingCase> {};

// The phone field takes a hyphen where a phone number has one and puts it in where the clerk
// leaves it out: 555-1234 shows 555-123-4 without a beep. The zip field refuses a hyphen, so 12-3
// shows 123 with one beep.
TEST_P(InputFilter, KeepsWhatTheFieldTakesAndBeepsAtTheRest) {
    const TypingCase& typing = GetParam();
    TextBox& field = form.controlNamed<TextBox>(typing.field);
    type(&field, typing.keys);
    EXPECT_EQ(field.Text(), typing.shown);
    EXPECT_EQ(program.recorder.beeps, typing.beeps);
    // The caret stays after the last character, so typing goes on at the end.
    EXPECT_EQ(field.SelStart(), field.Text().size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, InputFilter, ::testing::Values(
    TypingCase{"tf_phone_number", "5551234567",  "555-123-4567", 0},
    TypingCase{"tf_phone_number", "55512345678", "555-123-4567", 1},
    TypingCase{"tf_phone_number", "5551234567x", "555-123-4567", 1},
    TypingCase{"tf_phone_number", "555-",        "555-",         0},
    TypingCase{"tf_phone_number", "555-1234",    "555-123-4",    0},
    TypingCase{"tf_phone_number", "555-123-",    "555-123-",     0},
    TypingCase{"tf_phone_number", "55a5",        "555",          1},
    TypingCase{"tf_phone_number", "a",           "",             1},
    TypingCase{"tf_zip_code",     "12345",       "12345",        0},
    TypingCase{"tf_zip_code",     "123456",      "12345",        1},
    TypingCase{"tf_zip_code",     "1234a",       "1234",         1},
    TypingCase{"tf_zip_code",     "12-",         "12",           1},
    TypingCase{"tf_zip_code",     "12-3",        "123",          1}));
// clang-format on

// A paste into a filtered field, after what the clerk typed, and what the field shows then.
struct PasteCase {
    const char* name;
    const char* field;
    const char* typed;
    const char* pasted;
    const char* shown;
    // One beep for the paste as a whole, however much is left out: (555) 123 4567 loses two
    // brackets and two blanks and still counts 1.
    int beeps;
};

void PrintTo(const PasteCase& c, std::ostream* out) {
    *out << c.name;
}

class PastedFilter : public ::testing::TestWithParam<PasteCase> {
protected:
    CustomerClerk clerk{WorkFolder::Inventory};
};

TEST_P(PastedFilter, TakesThePasteAsTypedKeyByKeyWithOneBeepForWhatItLeavesOut) {
    const PasteCase& c = GetParam();
    TextBox& field = clerk.form.controlNamed<TextBox>(c.field);
    // Goes in first because the filter has to join both parts: 555-1 and then 234567 make
    // 555-123-4567.
    clerk.type(&field, c.typed);
    clerk.paste(&field, c.pasted);
    EXPECT_EQ(field.Text(), c.shown);
    EXPECT_EQ(clerk.program.recorder.beeps, c.beeps);
    EXPECT_EQ(field.SelStart(), field.Text().size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pastes, PastedFilter, ::testing::Values(
    PasteCase{"phone digits",             "tf_phone_number", "",      "5551234567",         "555-123-4567", 0},
    PasteCase{"phone with dashes",        "tf_phone_number", "",      "555-123-4567",       "555-123-4567", 0},
    PasteCase{"phone dashes elsewhere",   "tf_phone_number", "555",   "-12-34567",          "555-123-4567", 0},
    PasteCase{"phone as printed",         "tf_phone_number", "",      "(555) 123 4567",     "555-123-4567", 1},
    PasteCase{"phone too long",           "tf_phone_number", "",      "55512345678901",     "555-123-4567", 1},
    PasteCase{"phone after typed digits", "tf_phone_number", "555-1", "234567",             "555-123-4567", 0},
    PasteCase{"phone letters",            "tf_phone_number", "",      "ab",                 "",             1},
    PasteCase{"zip digits",               "tf_zip_code",     "",      "97001",              "97001",        0},
    PasteCase{"zip plus four",            "tf_zip_code",     "",      "97001-1234",         "97001",        1},
    PasteCase{"zip with blanks",          "tf_zip_code",     "",      " 97001 ",            "97001",        1},
    PasteCase{"zip after typed digits",   "tf_zip_code",     "97",    "0012",               "97001",        1}),
    CaseName());
// clang-format on

// Today's text fields take 32,767 characters: a paste that long is no chain of handlers.
TEST(PastedFilter, ALongPasteOfLettersIsLeftOutAtOnce) {
    const struct {
        const char* field;
        const char* digits;
        const char* shown;
    } cases[] = {{"tf_phone_number", "5551234567", "555-123-4567"},
                 {"tf_zip_code", "97001", "97001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        CustomerClerk clerk(WorkFolder::Inventory);
        TextBox& field = clerk.form.controlNamed<TextBox>(c.field);
        // The digits come last, so the filter has to get through 30,000 refused letters before it
        // finds something to keep. The length stays below the field's limit, which would otherwise
        // cut the digits off.
        clerk.paste(&field, QString(30000, QLatin1Char('x')) + QLatin1String(c.digits));
        EXPECT_EQ(field.Text(), c.shown);
        EXPECT_EQ(clerk.program.recorder.beeps, 1);
        // A text that long from a record is taken out as a whole too.
        field.setText(QString(30000, QLatin1Char('x')));
        EXPECT_EQ(field.Text(), "");
        // The count runs on from the paste: one beep then, one for the assigned text.
        EXPECT_EQ(clerk.program.recorder.beeps, 2);
    }
}

// What the enable rules show for a filling of the fields.
struct Filling {
    const char* name;
    const char* caption;       // of pb_update while the fields are filled
    const char* number;        // customer number, "" for none
    // Indexes into kRequired: {3} leaves out tf_city and {6} tf_phone_number.
    std::vector<int> missing;  // required fields left empty, by position below
    bool address2;
    // Expected: pb_clear, pb_update, pb_place_order, mnu_add, mnu_update, mnu_order_item
    bool clear, update, order, add, updateItem, orderItem;
};

// Goes with kValues position by position, and the loops below count to 7, so a field added or
// moved here needs the same change there, in the loops and in the missing lists of the table.
const char* const kRequired[] = {"tf_first_name", "tf_last_name", "tf_address1",    "tf_city",
                                 "tf_state",      "tf_zip_code",  "tf_phone_number"};
const char* const kValues[] = {"ANN", "LI", "1 HILL RD", "VALE", "OR", "97001", "555-123-4567"};

constexpr bool Y = true;
constexpr bool n = false;

// clang-format off
const Filling kFillings[] = {
    // name                              caption    number    missing                addr2  clear update order  add   upd   item
    {"new customer complete",            "&Add",    "",       {},                    n,     Y,    Y,     n,     Y,    n,    n},
    {"new customer with address 2",      "&Add",    "",       {},                    Y,     Y,    Y,     n,     Y,    n,    n},
    {"new customer without phone",       "&Add",    "",       {6},                   n,     Y,    n,     n,     n,    n,    n},
    {"new customer without first name",  "&Add",    "",       {0},                   Y,     Y,    n,     n,     n,    n,    n},
    {"typed number in add mode",         "&Add",    "SMIJ01", {},                    n,     Y,    n,     n,     n,    n,    n},
    {"stored customer complete",         "&Update", "SMIJ01", {},                    n,     Y,    Y,     Y,     n,    Y,    Y},
    {"stored customer without city",     "&Update", "SMIJ01", {3},                   n,     Y,    n,     n,     n,    n,    n},
    {"update mode without number",       "&Update", "",       {},                    n,     Y,    n,     n,     n,    n,    n},
    {"only address 2",                   "&Add",    "",       {0, 1, 2, 3, 4, 5, 6}, Y,     Y,    n,     n,     n,    n,    n},
};
// clang-format on

class EnableRules : public CustomerForm, public ::testing::WithParamInterface<Filling> {};

void PrintTo(const Filling& f, std::ostream* out) {
    *out << f.name;
}

// The rule behind the table: pb_update needs all seven required fields, with an empty number under
// &Add and a filled one under &Update. In the first case mnu_add goes on with it, in the second
// mnu_update, pb_place_order and mnu_order_item do. Address 2 counts for Clear alone.
TEST_P(EnableRules, ButtonsAndMenuFollowTheFields) {
    const Filling& filling = GetParam();
    // Set first, because a new caption does not make the rules run; the field changes after it do,
    // and they go by the caption they find then.
    form.pb_update->setCaption(filling.caption);
    form.tf_customer_number->setText(filling.number);
    if (filling.address2) {
        form.tf_address2->setText("FLAT 2");
    }
    for (int i = 0; i < 7; ++i) {
        if (std::find(filling.missing.begin(), filling.missing.end(), i) == filling.missing.end()) {
            form.controlNamed<TextBox>(kRequired[i]).setText(kValues[i]);
        }
    }
    EXPECT_EQ(form.pb_clear->isEnabled(), filling.clear);
    EXPECT_EQ(form.pb_update->isEnabled(), filling.update);
    EXPECT_EQ(form.pb_place_order->isEnabled(), filling.order);
    EXPECT_EQ(program.menu("mnu_add").isEnabled(), filling.add);
    EXPECT_EQ(program.menu("mnu_update").isEnabled(), filling.updateItem);
    EXPECT_EQ(program.menu("mnu_order_item").isEnabled(), filling.orderItem);
    EXPECT_TRUE(program.menu("mnu_search").isEnabled());
    EXPECT_FALSE(form.pb_place_order->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Fillings, EnableRules, ::testing::ValuesIn(kFillings), CaseName());

TEST_F(CustomerForm, EmptyingTheLastFieldDisablesClear) {
    type(form.tf_city, "V");
    EXPECT_TRUE(form.pb_clear->isEnabled());
    QTest::keyClick(form.tf_city, Qt::Key_Backspace);
    EXPECT_FALSE(form.pb_clear->isEnabled());
}

// After a choice in the customer search the number field and "&Search" are
// disabled while the menu's "&Search" stays on; Clear turns that round until
// the next field change.
TEST_F(CustomerForm, ClearReturnsToAddModeAndLeavesTheRulesAsTheLastChangeSetThem) {
    // Sets up by hand what a choice in the search leaves behind: update mode, a number, the full
    // set of fields, and the number field and button switched off.
    form.pb_update->setCaption("&Update");
    form.tf_customer_number->setText("LIXA01");
    for (int i = 0; i < 7; ++i) {
        form.controlNamed<TextBox>(kRequired[i]).setText(kValues[i]);
    }
    form.tf_customer_number->setEnabled(false);
    form.pb_search->setEnabled(false);
    form.pb_place_order->setDefault(true);
    ASSERT_TRUE(program.menu("mnu_order_item").isEnabled());
    ASSERT_TRUE(program.menu("mnu_search").isEnabled());

    QTest::mouseClick(form.pb_clear, Qt::LeftButton);
    for (TextBox* field : form.findChildren<TextBox*>()) {
        EXPECT_EQ(field->Text(), "") << field->objectName().toStdString();
    }
    EXPECT_EQ(form.pb_update->Caption(), "&Add");
    EXPECT_TRUE(form.tf_customer_number->isEnabled());
    EXPECT_TRUE(form.pb_search->isEnabled());
    EXPECT_FALSE(form.pb_clear->isEnabled());
    EXPECT_FALSE(program.menu("mnu_order_item").isEnabled());
    EXPECT_FALSE(program.menu("mnu_search").isEnabled());
    EXPECT_TRUE(form.pb_place_order->Default());

    // This field change runs the rules again, and they switch the menu item back on.
    type(form.tf_city, "V");
    EXPECT_TRUE(program.menu("mnu_search").isEnabled());
}

TEST_F(CustomerForm, ClearOnAnEmptyFormChangesOnlyTheModeAndTheSearchControls) {
    form.pb_update->setCaption("&Update");
    form.tf_customer_number->setEnabled(false);
    form.pb_search->setEnabled(false);
    // A marker: with required fields empty the rules turn this item off, so it can stay on to the
    // end only if they did not run.
    program.menu("mnu_update").setEnabled(true);
    // Called directly because Clear is disabled on an empty form, where a click would not reach
    // the handler.
    form.pb_clear_Click();
    EXPECT_EQ(form.pb_update->Caption(), "&Add");
    EXPECT_TRUE(form.tf_customer_number->isEnabled());
    EXPECT_TRUE(form.pb_search->isEnabled());
    // No field changed, so no rule ran.
    EXPECT_TRUE(program.menu("mnu_update").isEnabled());
}

TEST_F(CustomerForm, TheNumberFieldTakesSevenAndEightCharacterNumbers) {
    type(form.tf_customer_number, "SMIJ1000X");
    EXPECT_EQ(form.tf_customer_number->Text(), "SMIJ1000");
    form.tf_customer_number->setText("SMIJ100");
    EXPECT_EQ(form.tf_customer_number->Text(), "SMIJ100");
}

// The box counts characters: an emoji takes two UTF-16 units and is never cut in half.
TEST(CustomerNumberBox, TakesEightWholeCharacters) {
    CustomerClerk clerk;
    // Eight characters are reached with the second emoji, which makes ten UTF-16 units; the third
    // emoji and the X find no room.
    clerk.type(clerk.form.tf_customer_number, "😀MIJ100😀😀X");
    EXPECT_EQ(clerk.form.tf_customer_number->Text(), "😀MIJ100😀");
    // What is assigned, a stored number, is shown whole.
    clerk.form.tf_customer_number->setText("SMIJ10😀😀😀");
    // Nine characters, one more than typing allows: the limit holds for keys and not for assigned
    // text.
    EXPECT_EQ(clerk.form.tf_customer_number->Text(), "SMIJ10😀😀😀");
}

TEST_F(CustomerForm, EnterRunsTheDefaultSearchButton) {
    EXPECT_TRUE(form.pb_search->Default());
    bool searched = false;
    // Takes the place of the form's own handler, so Enter is seen to reach the button without a
    // search being run.
    form.pb_search->handler(Event::Click) = [&searched] { searched = true; };
    type(form.tf_last_name, "SMI");
    QTest::keyClick(form.tf_last_name, Qt::Key_Return);
    EXPECT_TRUE(searched);
}

TEST_F(CustomerForm, UnloadTurnsOffTheMenusThatFollowTheForm) {
    form.pb_update->setCaption("&Update");
    form.tf_customer_number->setText("LIXA01");
    for (int i = 0; i < 7; ++i) {
        form.controlNamed<TextBox>(kRequired[i]).setText(kValues[i]);
    }
    ASSERT_TRUE(program.menu("mnu_order_item").isEnabled());
    // From here on the checks go through the menu and the registry and not through form, which has
    // been unloaded.
    form.Unload();
    EXPECT_FALSE(program.menu("mnu_order_item").isEnabled());
    EXPECT_FALSE(program.menu("mnu_search").isEnabled());
    EXPECT_EQ(forms.loaded<CustomerInformation>(), nullptr);
}

TEST_F(CustomerForm, ExitEndsTheProgramWithoutUnloading) {
    QTest::mouseClick(form.pb_exit, Qt::LeftButton);
    // The recorder notes the end of the program in place of carrying it out, so the test can go on
    // and find the form still loaded.
    EXPECT_TRUE(program.recorder.ended);
    EXPECT_EQ(program.recorder.exitStatus, 0);
    EXPECT_EQ(forms.loaded<CustomerInformation>(), &form);
}

// A button that disables itself when pressed leaves the focus in the form's fields, so
// the clerk's next Enter does what Enter in a field does, never press Exit.
struct DisablingClick {
    const char* name;
    // A pointer to member, so the table can name the button before a form exists; the test applies
    // it to the form of its own clerk.
    Button* CustomerInformation::*button;
    const char* focused;  // the field that has the focus after the click
};

void PrintTo(const DisablingClick& c, std::ostream* out) {
    *out << c.name;
}

// A number under &Add disables pb_update, as the table of fillings has it for a typed number, and
// that is how storing a new customer can switch off the button just pressed.
const DisablingClick kDisablingClicks[] = {
    {"Add, which the new number disables for a moment", &CustomerInformation::pb_update,
     "tf_first_name"},
    {"Clear, which the emptied fields disable", &CustomerInformation::pb_clear,
     "tf_customer_number"},
};

class FocusAfterClick : public ::testing::TestWithParam<DisablingClick> {};

TEST_P(FocusAfterClick, EnterRightAfterTheClickDoesNotEndTheProgram) {
    const DisablingClick& click = GetParam();
    CustomerClerk clerk;
    // Address 2 may stay empty, as the rules do not require it; with the rest filled both buttons
    // are enabled.
    clerk.typeCustomer({"mary", "doe", "5 pine st", "", "dover", "de", "19901", "3025550100"});
    Button* button = clerk.form.*click.button;
    ASSERT_TRUE(button->isEnabled());

    clerk.click(button);
    ASSERT_EQ(QApplication::focusWidget(), &clerk.form.controlNamed<TextBox>(click.focused))
        << "focus on " << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    EXPECT_FALSE(clerk.program.recorder.ended);
    EXPECT_EQ(forms.loaded<CustomerInformation>(), &clerk.form);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FocusAfterClick, ::testing::ValuesIn(kDisablingClicks),
                         CaseName());

TEST(CustomerFormBanner, ABannerFileThatCannotBeReadLeavesTheBuiltInOne) {
    // First no file at all, then one that is there but holds no picture.
    for (const bool present : {false, true}) {
        StartedProgram program;
        if (present) {
            QFile file(program.folder.filePath("olv.bmp"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a picture");
        } else {
            ASSERT_TRUE(QFile::remove(program.folder.filePath("olv.bmp")));
        }
        // The form is already loaded at this point, so it has to be unloaded and loaded anew to
        // meet the changed file.
        program.customerForm().Unload();
        CustomerInformation& form = program.customerForm();
        EXPECT_EQ(form.OLV_Picture->Picture(), kBuiltInBanner);
        EXPECT_TRUE(form.OLV_Picture->hasPicture());
        EXPECT_TRUE(program.recorder.messages.empty());
    }
}

// A named pipe as the banner would hold the start-up up for ever, and a picture of twenty
// million pixels is no banner: the form comes up with the built-in one.
TEST(CustomerFormBanner, ABannerThatIsNoRegularFileOrTooLargeLeavesTheBuiltInOne) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "5000 by 4000 pixels");
        StartedProgram program;
        const QString banner = program.folder.filePath("olv.bmp");
        std::optional<NamedPipe> namedPipe;
        if (pipe) {
            namedPipe.emplace(banner);
        } else {
            // 5000 by 4000 makes 20 million pixels, at one bit each about 2.5 MB in memory, so the
            // case costs little to build.
            QImage huge(5000, 4000, QImage::Format_Mono);
            huge.fill(0);
            // The format is named because Qt would otherwise choose it from the .bmp ending.
            ASSERT_TRUE(huge.save(banner, "PNG"));
        }
        program.customerForm().Unload();
        CustomerInformation& form = program.customerForm();
        // Matters in the pipe case alone; with no pipe the optional is empty and the expression is
        // false. A waiting reader would mean the form had tried to read the pipe.
        EXPECT_FALSE(namedPipe && namedPipe->readerWaited());
        EXPECT_EQ(form.OLV_Picture->Picture(), kBuiltInBanner);
        EXPECT_TRUE(program.recorder.messages.empty());
    }
}

}  // namespace
