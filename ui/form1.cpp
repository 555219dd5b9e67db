#include "ui/form1.h"

#include "ui_form1.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <exception>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "model/assumptions.h"
#include "model/errors.h"
#include "texts/explanation.h"
#include "texts/locale_settings.h"
#include "texts/step_texts.h"
#include "ui/application_icon.h"
#include "ui/caption_fit.h"
#include "ui/enter_clicks.h"
#include "ui/screen_place.h"
#include "ui/step_buttons.h"
#include "ui/value_labels.h"

#ifdef Q_OS_WIN
#include <cwchar>
#include <windows.h>
#endif

namespace unitfund {

namespace {

// Every label is as big as its text on one line, with its top-left corner
// fixed; an empty label keeps one pixel so that it shows nothing. A blanked
// amount loses its explanation with it.
void set_label_text(QLabel* label, const QString& text) {
    label->setText(text);
    if (text.isEmpty())
        label->setToolTip(QString());
    label->resize(text.isEmpty() ? QSize(1, 1)
                                 : label->fontMetrics().size(Qt::TextSingleLine, text));
}

void set_label_text(QLabel* label, const std::string& text) {
    set_label_text(label, QString::fromStdString(text));
}

QString from_view(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The desktop's message font at the size it has at 96 dots per inch: the whole
// layout is in physical pixels, so a high logical DPI must not grow the text.
QFont small_font() {
    QFont font = QApplication::font("QMessageBox");
    if (font.pixelSize() <= 0)
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
    return font;
}

QFont large_font() {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(32);
    font.setWeight(QFont::Normal);
    return font;
}

// Each box holds its default text in the user's own numbers ("0,5" where the
// decimal separator is ","), so the defaults read in every locale. A box has
// no length limit of its own: Qt's default of 32,767 characters would cut a
// pasted text without a word, so the limit is the largest Qt takes.
void fill_boxes(const QWidget& form, char decimal_separator) {
    const AssumptionTexts defaults = default_assumption_texts(decimal_separator);
    for (const AssumptionInfo& info : assumption_infos) {
        auto* box = form.findChild<QLineEdit*>(from_view(info.edit_name));
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setText(QString::fromStdString(defaults[static_cast<std::size_t>(info.box)]));
    }
}

} // namespace

TForm1::TForm1(NumberSettings settings, QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , settings(std::move(settings)) {
    ui->setupUi(this);
    fill_boxes(*this, this->settings.decimal_separator);

    // A .ui file holds no pixel sizes, so both text styles are set here. The
    // small texts take the desktop's message font, smaller if a caption
    // would otherwise run into its box.
    QList<QLabel*> captions;
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy())
            captions << label;
    setFont(fitted_caption_font(small_font(), captions));
    for (QLabel* label :
         {ui->Label17,      ui->Label18,       ui->nonlabel, ui->Label20,  ui->spreadlabel,
          ui->Label28,      ui->Label29,       ui->Label30,  ui->Label19,  ui->Label22,
          ui->premiumlabel, ui->alloclabel,    ui->Label24,  ui->bidlabel, ui->Label26,
          ui->unitlabel,    ui->sterlinglabel, ui->AMClabel, ui->explabel, ui->deathlabel,
          ui->Label25,      ui->Label27})
        label->setFont(large_font());
    for (QLabel* label : findChildren<QLabel*>())
        set_label_text(label, label->text());

    // The fund frames stay beneath the texts written on them, whatever order
    // the controls are listed in.
    ui->Shape2->lower();
    ui->Shape1->lower();

    // A screen reader names each amount; the boxes take their captions' names
    // from the buddies set in form1.ui.
    for (const AmountInfo& info : amount_infos)
        valuelabel(info.amount)->setAccessibleName(from_view(info.name));
    showtexts({}, explain_start());

    // The keyboard walks the year: each step hands the focus on to the next
    // (enablesteps), and Enter presses the button that has it.
    for (QPushButton* button : findChildren<QPushButton*>())
        click_on_enter(*button);

    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    set_icon_after_first_frame(*this);
    // uic takes only the size of a top-level form, not its place; on a
    // screen too small for the whole frame there, it moves up and left.
    const QPoint designed(130, 118);
    move(QGuiApplication::primaryScreen()->geometry().topLeft() + designed);
    place_on_screen(*this, designed);
}

TForm1::~TForm1() = default;

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        settings = read_locale_settings();
    QWidget::changeEvent(event);
}

#ifdef Q_OS_WIN
// Qt does not turn a change of the regional settings into a LocaleChange, so
// the window listens for the system's notice itself.
bool TForm1::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    const MSG* msg = static_cast<const MSG*>(message);
    if (eventType == "windows_generic_MSG" && msg->message == WM_SETTINGCHANGE &&
        msg->lParam != 0 &&
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0)
        settings = read_locale_settings();
    return QWidget::nativeEvent(eventType, message, result);
}
#endif

template <typename Work> void TForm1::handle(Work&& work) {
    std::string message;
    try {
        std::forward<Work>(work)();
        enablesteps();
        return;
    } catch (const PolicyError& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    // Reported outside the catch block, so that the exception is gone before
    // the dialog's event loop runs.
    errors.report(message);
}

void TForm1::ResetbtnClick() {
    handle([this] {
        AssumptionTexts texts;
        for (const AssumptionInfo& info : assumption_infos) {
            const auto* box = findChild<QLineEdit*>(from_view(info.edit_name));
            texts[static_cast<std::size_t>(info.box)] = box->text().toStdString();
        }
        policy.reset(texts, settings);
        showtexts(reset_texts(policy.state(), settings), explain_reset(policy.state(), settings));
    });
}

void TForm1::premiumbtnClick() {
    runstep(Step::PayPremium);
}

void TForm1::Button1Click() {
    runstep(Step::AllocateUnits);
}

void TForm1::Button2Click() {
    runstep(Step::BuyUnits);
}

void TForm1::Button5Click() {
    runstep(Step::Invest);
}

void TForm1::Button7Click() {
    runstep(Step::PayExpenses);
}

void TForm1::Button3Click() {
    runstep(Step::RollOneYear);
}

void TForm1::Button6Click() {
    runstep(Step::PayAmc);
}

void TForm1::Button4Click() {
    runstep(Step::DeathBenefit);
}

void TForm1::runstep(Step step) {
    handle([this, step] {
        const StepResult result = policy.run(step);
        showtexts(shown_texts(result, policy.state(), settings), explain(result, settings));
    });
}

QLabel* TForm1::valuelabel(Amount amount) const {
    return findChild<QLabel*>(from_view(value_label_name(amount)));
}

// The texts in the order the step writes them, then how each new amount came
// about as its label's tooltip.
void TForm1::showtexts(const std::vector<ShownText>& texts, const Explanations& explanations) {
    for (const ShownText& shown : texts)
        set_label_text(valuelabel(shown.amount), shown.text);
    for (const Explanation& explanation : explanations)
        valuelabel(explanation.amount)->setToolTip(QString::fromStdString(explanation.text));
}

// The buttons' enabled states are the policy's steps that may run now; Reset
// may always run. The focus goes to the button of the next step, or to Reset
// when none is left, before any button is disabled: Qt moves the focus on
// from a button that is disabled, into a box with its text selected, where
// the next key the user presses to go on would replace it.
void TForm1::enablesteps() {
    const StepSet available = policy.available();
    const auto button = [this](Step step) {
        return findChild<QPushButton*>(from_view(step_button_name(step)));
    };
    QPushButton* next = ui->Resetbtn;
    for (const Step step : all_steps) {
        if (available.contains(step)) {
            button(step)->setEnabled(true);
            if (next == ui->Resetbtn)
                next = button(step);
        }
    }
    next->setFocus(Qt::OtherFocusReason);
    for (const Step step : all_steps)
        if (!available.contains(step))
            button(step)->setEnabled(false);
}

} // namespace unitfund
