// The window on the screens of real desktops: it opens where it fits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <ostream>
#include <string>

#include "form/layout.h"
#include "support/case_names.h"
#include "ui/accessibility.h"
#include "ui/application_icon.h"
#include "ui/form1.h"
#include "ui/screen_place.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

struct PlaceCase {
    const char* name;
    QRect screen, available;
    QPoint expected; // the frame's top-left corner
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}
class ScreenPlace : public testing::TestWithParam<PlaceCase> {};

// The window's frame with a 28-pixel title bar and 4-pixel borders.
TEST_P(ScreenPlace, KeepsTheDesignedPlaceOrMovesUpAndLeftJustEnough) {
    EXPECT_EQ(screen_place({130, 118}, {1277, 750}, GetParam().screen, GetParam().available),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenPlace,
    testing::Values(
        PlaceCase{"FullHd", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {130, 118}},
        PlaceCase{"JustFits", {0, 0, 1407, 868}, {0, 0, 1407, 868}, {130, 118}},
        PlaceCase{"OnePixelShort", {0, 0, 1406, 867}, {0, 0, 1406, 867}, {129, 117}},
        PlaceCase{"Laptop", {0, 0, 1366, 768}, {0, 0, 1366, 768}, {89, 18}},
        PlaceCase{"LaptopWithTopPanel", {0, 0, 1366, 768}, {0, 32, 1366, 736}, {89, 32}},
        PlaceCase{"LaptopWithLeftDock", {0, 0, 1366, 768}, {70, 0, 1296, 740}, {89, 0}},
        PlaceCase{
            "WideDockPastTheDesignedPlace", {0, 0, 1920, 1080}, {200, 0, 1720, 1080}, {200, 118}},
        PlaceCase{"SmallerThanTheFrame", {0, 0, 1024, 600}, {0, 24, 1024, 576}, {0, 24}},
        PlaceCase{"SecondScreen", {1920, 0, 1366, 768}, {1920, 0, 1366, 768}, {2009, 18}},
        PlaceCase{
            "ScreenLeftOfTheOrigin", {-1366, 0, 1366, 768}, {-1366, 0, 1366, 768}, {-1277, 18}}),
    testing_support::by_case_name);

QScreen* screen_named(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    ADD_FAILURE() << "no screen " << name.toStdString() << " (tests/ui/screens.json)";
    return QGuiApplication::primaryScreen();
}

struct OpenCase {
    const char* screen;   // in tests/ui/screens.json
    QPoint from_top_left; // where the frame opens, from the screen's corner
    int zoom = 100;       // what it opens at: the design where it fits
    bool scrolls = false; // filling the work area
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.screen;
}
class WindowOpensOn : public testing::TestWithParam<OpenCase> {};

TEST_P(WindowOpensOn, ItsScreenWithTheWholeFrameInsideWhereItFits) {
    QScreen* screen = screen_named(GetParam().screen);
    TForm1 form(uk_settings());
    // As the window would open on this screen.
    form.move(screen->geometry().topLeft() + QPoint(130, 118));
    form.show();
    const QRect frame = form.frameGeometry();
    EXPECT_EQ(frame.topLeft() - screen->geometry().topLeft(), GetParam().from_top_left);
    if (frame.width() <= screen->availableGeometry().width() &&
        frame.height() <= screen->availableGeometry().height()) {
        EXPECT_TRUE(screen->availableGeometry().contains(frame));
    }
    // Where the design fits nothing inside moves, scales or scrolls; where
    // it does not, the window fills the work area and its content scrolls.
    const int zoom = GetParam().zoom;
    EXPECT_EQ(form.presenter().zoom(), zoom);
    const QScrollArea* scroller = child<QScrollArea>(form, "scroller");
    EXPECT_EQ(scroller->widget()->size(), QSize(zoomed(1269, zoom), zoomed(718, zoom)));
    EXPECT_EQ(button(form, "Button4")->geometry(),
              QRect(zoomed(32, zoom), zoomed(672, zoom), zoomed(100, zoom), zoomed(25, zoom)));
    EXPECT_EQ(form.size(), GetParam().scrolls ? screen->availableGeometry().size() - QSize(4, 4)
                                              : QSize(zoomed(1269, zoom), zoomed(718, zoom)));
    EXPECT_EQ(scroller->horizontalScrollBar()->isVisible(), GetParam().scrolls);
    EXPECT_EQ(scroller->verticalScrollBar()->isVisible(), GetParam().scrolls);
}

// The offscreen window's frame is 2 pixels all round: 1273 x 722. On the
// 1024 x 768 projector and the 800 x 600 screen 80 % and 60 % would fit, but
// make the captions 9 and 7 pixels tall. The offscreen platform's message
// font fits its captions at 11 pixels at 100 %, so the window opens at the
// 110 % that makes them 12, filling the work area, and scrolls.
INSTANTIATE_TEST_SUITE_P(Screens, WindowOpensOn,
                         testing::Values(OpenCase{"desk", {130, 118}}, OpenCase{"sxga", {7, 118}},
                                         OpenCase{"laptop", {93, 46}},
                                         OpenCase{"projector", {0, 0}, 110, true},
                                         OpenCase{"small", {0, 0}, 110, true}),
                         [](const testing::TestParamInfo<OpenCase>& param_info) {
                             return std::string(param_info.param.screen);
                         });

// Zooming in as far as it goes keeps the whole frame on the screen: on the
// laptop the design is already the largest, and on the desk the window moves
// up and left as it grows.
TEST(WindowZoomedIn, StaysInsideItsScreen) {
    for (const char* name : {"laptop", "desk"}) {
        SCOPED_TRACE(name);
        QScreen* screen = screen_named(name);
        TForm1 form(uk_settings());
        form.move(screen->geometry().topLeft() + QPoint(130, 118));
        form.show();
        for (int i = 0; i < 25; ++i)
            form.actions().at(static_cast<int>(FormAction::ZoomIn))->trigger();
        EXPECT_TRUE(screen->availableGeometry().contains(form.frameGeometry()))
            << form.presenter().zoom() << " %";
        EXPECT_GE(form.presenter().zoom(), 100);
    }
}

// On a screen too small for the design at a size that reads, every text is
// at least 12 pixels, and every control can be reached: Tab, a step or a
// walk of the figures that gives it the focus scrolls it into view.
TEST(WindowOnASmallScreen, KeepsItsTextsReadableAndScrollsToTheFocus) {
    for (const char* name : {"projector", "small"}) {
        SCOPED_TRACE(name);
        QScreen* screen = screen_named(name);
        TForm1 form(uk_settings());
        form.move(screen->geometry().topLeft() + QPoint(130, 118));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        click(form, {"Resetbtn"});
        for (const QWidget* widget : form.findChildren<QWidget*>())
            if (widget->isVisible() && (qobject_cast<const QLabel*>(widget) ||
                                        qobject_cast<const QAbstractButton*>(widget) ||
                                        qobject_cast<const QLineEdit*>(widget))) {
                EXPECT_GE(widget->font().pixelSize(), 12) << widget->objectName().toStdString();
            }
        EXPECT_GE(QToolTip::font().pixelSize(), 12);

        const QWidget* viewport = child<QScrollArea>(form, "scroller")->viewport();
        const auto in_view = [&](const QWidget* widget) {
            return viewport->rect().contains(
                QRect(widget->mapTo(viewport, QPoint(0, 0)), widget->size()));
        };
        // Every box and button in the Tab order, and back to the first box.
        QStringList out_of_view;
        for (const std::string_view control : tab_order) {
            QWidget* widget = child<QWidget>(form, control);
            widget->setEnabled(true);
            widget->setFocus(Qt::TabFocusReason);
            if (!in_view(widget))
                out_of_view << widget->objectName();
        }
        // The figures, as F6 walks them.
        for (const std::string_view figure : value_labels) {
            QLabel* shown = label(form, figure);
            shown->setFocus(Qt::OtherFocusReason);
            if (!in_view(shown))
                out_of_view << shown->objectName();
        }
        EXPECT_EQ(out_of_view, QStringList());
        // A step hands the focus on, and the next button comes into view.
        child<QWidget>(form, "Edit13")->setFocus(Qt::OtherFocusReason);
        click(form, {"Resetbtn"});
        EXPECT_EQ(QApplication::focusWidget(), button(form, "premiumbtn"));
        EXPECT_TRUE(in_view(button(form, "premiumbtn")));
    }
}

// Selected text reads at 4.5:1 or more on its highlight, as all text does;
// a highlight that already reads is kept, whatever the theme.
TEST(ReadableSelection, DarkensOrLightensOnlyAHighlightThatReadsTooFaintly) {
    struct Case {
        QColor text, highlight;
        bool kept;
    };
    for (const Case c : {Case{Qt::white, QColor(0x30, 0x8c, 0xc6), false},
                         Case{Qt::black, QColor(0x60, 0x60, 0x60), false},
                         Case{Qt::white, QColor(0x1f, 0x4e, 0x79), true},
                         Case{Qt::black, QColor(0xff, 0xf0, 0xb3), true}}) {
        SCOPED_TRACE(c.highlight.name().toStdString());
        QPalette palette;
        palette.setColor(QPalette::HighlightedText, c.text);
        palette.setColor(QPalette::Highlight, c.highlight);
        const QPalette readable = with_readable_selection(palette);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(contrast_ratio(readable.color(group, QPalette::HighlightedText),
                                     readable.color(group, QPalette::Highlight)),
                      4.5);
            EXPECT_EQ(readable.color(group, QPalette::Highlight) == c.highlight, c.kept);
            EXPECT_EQ(readable.color(group, QPalette::Highlight).hue(), c.highlight.hue());
        }
    }
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21, 1e-9);
    EXPECT_NEAR(contrast_ratio(Qt::white, QColor(0x30, 0x8c, 0xc6)), 3.69, 0.01);
    // The program's own palette, as start-up leaves it.
    EXPECT_GE(contrast_ratio(QApplication::palette().color(QPalette::HighlightedText),
                             QApplication::palette().color(QPalette::Highlight)),
              4.5);
}

TEST(ApplicationIcon, HasSixSizesEachDecodedWhenAskedFor) {
    const QIcon icon = application_icon();
    EXPECT_EQ(icon.availableSizes(),
              QList<QSize>({{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
    EXPECT_EQ(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20)); // from the 32-pixel picture
    EXPECT_EQ(icon.pixmap(QSize(512, 512)).size(), QSize(256, 256));
    EXPECT_EQ(icon.actualSize(QSize(100, 100)), QSize(100, 100));
    EXPECT_EQ(icon.actualSize(QSize(300, 300)), QSize(256, 256));
    // A picture, not a blank: the corner of the 256-pixel one is see-through,
    // the unit box at its lower left is not.
    const QImage large = icon.pixmap(QSize(256, 256)).toImage();
    EXPECT_EQ(large.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(large.pixelColor(40, 200).alpha(), 255);
}

TEST(ApplicationIcon, IsGivenToTheWindowOnlyAfterItsFirstFrame) {
    TForm1 form(uk_settings());
    form.show();
    EXPECT_TRUE(form.windowIcon().isNull()); // nothing painted yet
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.repaint();
    QTRY_COMPARE(form.windowIcon().availableSizes().size(), 6);
}

// The desktop's message font set to a pixel size for one test, and put back.
class MessageFont {
public:
    explicit MessageFont(int pixel_size)
        : old(QApplication::font("QMessageBox")) {
        QFont font = old;
        font.setPixelSize(pixel_size);
        QApplication::setFont(font, "QMessageBox");
    }
    ~MessageFont() { QApplication::setFont(old, "QMessageBox"); }

private:
    const QFont old;
};

class CaptionsWith : public testing::TestWithParam<int> {};

TEST_P(CaptionsWith, AMessageFontOfThisPixelSizeEndBeforeTheirBoxesInTheLargestSizeThatFits) {
    const MessageFont desktop(GetParam());
    TForm1 form(uk_settings());
    form.show();
    const QFont small = label(form, "Label1")->font();
    EXPECT_EQ(QFontInfo(small).family(), QFontInfo(QApplication::font("QMessageBox")).family());
    EXPECT_LE(small.pixelSize(), GetParam());

    // Read from the running window: every caption ends before its box.
    int captions = 0;
    bool one_more_pixel_fits = true;
    QFont larger = small;
    larger.setPixelSize(small.pixelSize() + 1);
    for (const QLabel* caption : form.findChildren<QLabel*>()) {
        const QWidget* box = caption->buddy();
        if (!box)
            continue;
        ++captions;
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->font(), small);
        EXPECT_EQ(box->size(), QSize(80, 23));
        EXPECT_LE(caption->geometry().right() + 1, box->x());
        EXPECT_EQ(caption->size(), QFontMetrics(small).size(Qt::TextSingleLine, caption->text()));
        one_more_pixel_fits &=
            caption->x() + QFontMetrics(larger).size(Qt::TextSingleLine, caption->text()).width() <=
            box->x();
    }
    EXPECT_EQ(captions, 13);
    // The largest that fits: the desktop's own size, or one pixel more runs over.
    if (small.pixelSize() < GetParam()) {
        EXPECT_FALSE(one_more_pixel_fits);
    }
    // The buttons' captions fit them too, with room for the button's frame.
    for (const QPushButton* b : form.findChildren<QPushButton*>())
        EXPECT_LE(QFontMetrics(small).horizontalAdvance(b->text()) + 8, b->width())
            << b->text().toStdString();
}

// 12 pixels is the offscreen platform's own message font (9 points).
INSTANTIATE_TEST_SUITE_P(PixelSizes, CaptionsWith, testing::Values(9, 11, 12, 16, 24),
                         [](const testing::TestParamInfo<int>& param_info) {
                             return std::to_string(param_info.param) + "px";
                         });

} // namespace
} // namespace unitfund
