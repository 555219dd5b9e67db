// form1.ui, the window as Qt Designer keeps it, against the layout table that
// every other view builds its window from: control by control, the tab
// order, and each button bound to its handler.
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRect>
#include <QStringList>
#include <QXmlStreamReader>

#include <string_view>

#include "form/layout.h"

namespace unitfund {
namespace {

// One widget as read from the .ui file, or as a layout-table control is expected to appear there;
// enabled starts true because a widget with no "enabled" property is enabled.
struct DesignedWidget {
    QString type, name, text, buddy;
    QRect geometry;
    bool enabled = true;
};

// The top-level widget is kept apart, and every nested widget at any depth is flattened into one
// list.
struct DesignerFile {
    DesignedWidget form;
    QList<DesignedWidget> widgets; // in the file's order
    QStringList tab_stops;
    QHash<QString, QString> handlers; // sender -> slot of its clicked()
};

// Reads the file in one pass; open is a stack of the widgets whose element has not closed yet, so
// each property lands on the innermost one.
DesignerFile read_designer_file(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    DesignerFile ui;
    QList<DesignedWidget*> open;
    QString property, sender, signal;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString tag = xml.name().toString();
        if (xml.isStartElement()) {
            if (tag == "widget") {
                // Text, buddy and geometry start empty, and enabled keeps its default of true.
                DesignedWidget widget{xml.attributes().value("class").toString(),
                                      xml.attributes().value("name").toString(),
                                      {},
                                      {},
                                      {}};
                // The first widget in the file is the window itself; every later one goes into the
                // flat list whatever its parent is.
                if (open.isEmpty()) {
                    ui.form = widget;
                    open.push_back(&ui.form);
                } else {
                    ui.widgets.push_back(widget);
                    open.push_back(&ui.widgets.back());
                }
            } else if (tag == "property") {
                // The property's name is kept until its end tag clears it, so only the string,
                // cstring, bool and rect values of text, buddy, enabled and geometry are read.
                property = xml.attributes().value("name").toString();
            } else if (tag == "string" && !open.isEmpty() && property == "text") {
                open.back()->text = xml.readElementText();
            } else if (tag == "cstring" && !open.isEmpty() && property == "buddy") {
                open.back()->buddy = xml.readElementText();
            } else if (tag == "bool" && !open.isEmpty() && property == "enabled") {
                // Only the exact text "true" counts as enabled.
                open.back()->enabled = xml.readElementText() == "true";
            } else if (!open.isEmpty() && property == "geometry" &&
                       (tag == "x" || tag == "y" || tag == "width" || tag == "height")) {
                // Each coordinate is set on its own, so order does not matter: moveLeft keeps the
                // width, and setWidth keeps the left edge. A rect of x 130 and width 1269 gives
                // 130 to 1398 either way. Text that is not a number reads as 0.
                const int value = xml.readElementText().toInt();
                QRect& g = open.back()->geometry;
                if (tag == "x")
                    g.moveLeft(value);
                else if (tag == "y")
                    g.moveTop(value);
                else if (tag == "width")
                    g.setWidth(value);
                else
                    g.setHeight(value);
            } else if (tag == "tabstop") {
                ui.tab_stops << xml.readElementText();
            } else if (tag == "sender") {
                // Sender and signal carry over from the latest connection, so a slot is recorded
                // only when that connection's signal is clicked().
                sender = xml.readElementText();
            } else if (tag == "signal") {
                signal = xml.readElementText();
            } else if (tag == "slot" && signal == "clicked()") {
                // A second clicked() slot for the same sender replaces the first.
                ui.handlers.insert(sender, xml.readElementText());
            }
        } else if (xml.isEndElement()) {
            // Closing a widget pops it, and closing a property clears its name, so later values
            // are not put on the wrong widget.
            if (tag == "widget")
                open.pop_back();
            else if (tag == "property")
                property.clear();
        }
    }
    // A parse error fails the test, but whatever was read is still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return ui;
}

// The length is passed explicitly because a string_view need not end in a null.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Every kind not named here maps to QLabel.
QString class_of(ControlKind kind) {
    switch (kind) {
    case ControlKind::Frame:
        return "unitfund::Shape";
    case ControlKind::Box:
        return "QLineEdit";
    case ControlKind::Button:
        return "QPushButton";
    default:
        return "QLabel";
    }
}

// One line per control, so that a failure shows the two side by side.
QString described(const DesignedWidget& w) {
    // The three-argument arg fills %1 to %3 in one pass, so a "%" inside a control's text is not
    // substituted again by the later calls.
    return QString("%1 %2 \"%3\" at %4,%5 %6x%7 buddy %8 %9")
        .arg(w.type, w.name, w.text)
        .arg(w.geometry.x())
        .arg(w.geometry.y())
        .arg(w.geometry.width())
        .arg(w.geometry.height())
        .arg(w.buddy, w.enabled ? "enabled" : "disabled");
}

DesignedWidget designed(const Control& control) {
    // Only Reset is enabled before the first Reset.
    const bool enabled = control.kind != ControlKind::Button || control.name == reset_button_name;
    return {class_of(control.kind),
            q(control.name),
            q(control.text),
            q(control.buddy),
            QRect(control.left, control.top, control.width, control.height),
            enabled};
}

TEST(DesignerFile, HoldsTheLayoutTableControlByControl) {
    const DesignerFile ui = read_designer_file(UNITFUND_FORM1_UI);
    EXPECT_EQ(ui.form.name, "TForm1");
    EXPECT_EQ(ui.form.geometry, QRect(window_design.left, window_design.top, window_design.width,
                                      window_design.height));
    // Asserted, so that the indexed loop below stays within both lists.
    ASSERT_EQ(ui.widgets.size(), qsizetype(controls.size()));
    for (std::size_t c = 0; c < controls.size(); ++c)
        EXPECT_EQ(described(ui.widgets[qsizetype(c)]).toStdString(),
                  described(designed(controls[c])).toStdString());

    // QStringList equality is order-sensitive, so this checks the tab sequence and not only which
    // controls are in it.
    QStringList tab_order_names;
    for (const std::string_view name : tab_order)
        tab_order_names << q(name);
    EXPECT_EQ(ui.tab_stops, tab_order_names);

    // The window connects every button from the layout table; a click bound
    // here as well would press the button twice.
    EXPECT_TRUE(ui.handlers.isEmpty());
}

} // namespace
} // namespace unitfund
