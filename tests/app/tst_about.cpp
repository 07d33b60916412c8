/*
 * Drives the about box from the mnu_about menu action and checks its place, its stacking above the
 * customer form and what happens to the keyboard when it closes. The fixture tests share one
 * started program per test and look the box up in the forms registry, where a null result is their
 * sign that it has closed. The focus test runs without the fixture and starts a new Clerk for each
 * way of closing, because it needs a half-typed name in a box before the about box opens.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/About.h"
#include "app/OLV.h"
#include "customers/CustomerInformation.h"
#include "tests/app/Clerk.h"
#include "tests/app/StartedProgram.h"
#include "ui/Button.h"
#include "ui/FormRegistry.h"
#include "ui/PictureBox.h"
#include "ui/TextBox.h"

namespace {

// StackingOrder lists the windows from the bottom up, so the last one is in front. The list must
// not be empty, since back() does not check.
QMdiSubWindow* frontmost(const OLV& main) {
    return main.mdiArea().subWindowList(QMdiArea::StackingOrder).back();
}

class AboutBox : public ::testing::Test {
protected:
    // Throws where a test would use ASSERT_NE, because that macro can return only from a void
    // function. The reference is good until the box closes.
    About& openFromTheMenu() {
        program.menu("mnu_about").trigger();
        About* about = forms.loaded<About>();
        if (!about) {
            throw std::runtime_error("the about box did not open");
        }
        return *about;
    }

    StartedProgram program;
};

TEST_F(AboutBox, OpensCentredOnTheMainWindowWithTheBuiltInBanner) {
    About& about = openFromTheMenu();
    const OLV& main = program.main();
    EXPECT_TRUE(about.Visible());
    // Half of an odd difference is not a whole number: widths of 1001 and 400 give 300.5, and the
    // tolerance of 1 accepts both 300 and 301.
    EXPECT_NEAR(about.Left(), (main.Width() - about.Width()) / 2.0, 1);
    EXPECT_NEAR(about.Top(), (main.Height() - about.Height()) / 2.0, 1);
    EXPECT_EQ(about.OLV_Picture->Picture(), kBuiltInBanner);
    EXPECT_TRUE(about.OLV_Picture->hasPicture());
    EXPECT_EQ(frontmost(main), about.subWindow());
}

TEST_F(AboutBox, StaysInFrontWhileTheClerkTypesInTheCustomerForm) {
    About& about = openFromTheMenu();
    CustomerInformation& form = program.customerForm();
    QTest::mouseClick(form.tf_last_name, Qt::LeftButton);
    QTest::keyClicks(form.tf_last_name, "SMITH");
    EXPECT_EQ(form.tf_last_name->Text(), "SMITH");
    // The active window and the frontmost one differ here: the customer form has the keys while
    // the about box stays above it.
    EXPECT_EQ(program.main().mdiArea().activeSubWindow(), form.subWindow());
    EXPECT_EQ(frontmost(program.main()), about.subWindow());

    // Activating the customer form's window, not a control in it, does the same.
    program.main().mdiArea().setActiveSubWindow(about.subWindow());
    program.main().mdiArea().setActiveSubWindow(form.subWindow());
    QCoreApplication::processEvents();
    EXPECT_EQ(program.main().mdiArea().activeSubWindow(), form.subWindow());
    EXPECT_EQ(frontmost(program.main()), about.subWindow());
}

TEST_F(AboutBox, EnterClosesIt) {
    About& about = openFromTheMenu();
    about.pb_ok->setFocus();
    QTest::keyClick(about.pb_ok, Qt::Key_Return);
    EXPECT_EQ(forms.loaded<About>(), nullptr);

    About& again = openFromTheMenu();
    QTest::mouseClick(again.pb_ok, Qt::LeftButton);
    EXPECT_EQ(forms.loaded<About>(), nullptr);
}

// However the box goes, the clerk's next keys land in the box they left for it.
TEST(AboutBoxFocus, ClosingItGivesTheKeysBackToTheBoxTheClerkLeft) {
    const struct {
        const char* name;
        std::function<void(Clerk&, About&)> close;
    } ways[] = {
        {"Enter", [](Clerk& clerk, About&) { clerk.press(Qt::Key_Return); }},
        {"a click on OK", [](Clerk& clerk, About& about) { clerk.click(about.pb_ok); }},
        {"its close box", [](Clerk&, About& about) { about.subWindow()->close(); }},
    };
    for (const auto& way : ways) {
        Clerk clerk(WorkFolder::Inventory);
        CustomerInformation& form = clerk.program.customerForm();
        clerk.type(form.tf_last_name, "Smi");
        clerk.program.menu("mnu_about").trigger();
        About* about = forms.loaded<About>();
        ASSERT_NE(about, nullptr);
        // Without this, the focus check at the end could pass although the about box had never
        // taken the keys.
        ASSERT_TRUE(about->isAncestorOf(QApplication::focusWidget())) << way.name;

        way.close(clerk, *about);
        QCoreApplication::processEvents();
        ASSERT_EQ(forms.loaded<About>(), nullptr) << way.name;
        clerk.press(Qt::Key_T);
        clerk.press(Qt::Key_H);

        EXPECT_EQ(QApplication::focusWidget(), form.tf_last_name) << way.name;
        EXPECT_EQ(form.tf_last_name->Text(), "Smith") << way.name;
    }
}

}  // namespace
