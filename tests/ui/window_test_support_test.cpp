// The window tests' own lookups: a mistyped name fails the one test that
// uses it, with the name in the message, and every other test still runs.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

TEST(WindowTestSupport, AMistypedNameFailsTheTestAndStopsIt) {
    TForm1 form(uk_settings());
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(label(form, "Labl24"), NoSuchWidget),
                            "the window has no QLabel named \"Labl24\"");
    // A name the window has, asked for as the wrong kind of widget.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(button(form, "Label24"), NoSuchWidget),
                            "the window has no QPushButton named \"Label24\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW(click(form, {"Resetbtn", "premiumbutton"}), NoSuchWidget),
                            "the window has no QPushButton named \"premiumbutton\"");
    // The clicks before the mistyped one were made.
    EXPECT_EQ(label(form, "Label27")->text(), "0");
}

TEST(WindowTestSupport, AMistypedDialogButtonFailsTheTestAndClosesTheDialog) {
    TForm1 form(uk_settings());
    box(form, "Edit1")->setText("abc");
    DialogAnswer answer([](QMessageBox& box) { dialog_button(box, "OK")->click(); }); // "&OK"
    EXPECT_NONFATAL_FAILURE(click(form, {"Resetbtn"}), "the dialog has no button \"OK\"");
    ASSERT_TRUE(answer.shown);
    // The dialog is gone and the window takes the next click.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box(form, "Edit1")->setText("1000");
    click(form, {"Resetbtn"});
    EXPECT_EQ(label(form, "Label27")->text(), "0");
}

} // namespace
} // namespace unitfund
