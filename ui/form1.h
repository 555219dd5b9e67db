#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QKeyEvent;
class QResizeEvent;

#include "form/presenter.h"
#include "form/view.h"
#include "model/number_settings.h"
#include "ui/accessibility.h"
#include "ui/basis_window.h"
#include "ui/error_dialog.h"
#include "ui/profit_window.h"
#include "ui/years_window.h"

namespace Ui {
class TForm1; // written by uic from form1.ui
}

namespace unitfund {

// The program's one window: the assumption boxes, Reset and the
// eight steps of a policy year down the left, and a diagram of where each
// year's money goes. It is the Qt view of the window's presenter: each
// button's click goes to it by the button's name, and the window shows what
// it is told.
class TForm1 : public QWidget, private FormView {
    Q_OBJECT

public:
    // The settings decide how amounts read; they are read again from the
    // locale whenever the system announces that it has changed.
    explicit TForm1(NumberSettings settings, QWidget* parent = nullptr);
    ~TForm1() override;

    const FormPresenter& presenter() const { return presenter_; }
    // The second window, once it has been asked for.
    const YearsWindow* years_window() const { return years_; }
    BasisWindow* basis_window() const { return basis_; }
    const ProfitWindow* profit_window() const { return profit_; }
    // The policy file named on the command line, opened before the window
    // is shown: a bad one is reported, and the window keeps its defaults.
    void open_policy(const std::string& path) { presenter_.open_policy_path(path); }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // What the presenter asks of the window.
    std::string box_text(std::string_view box) const override;
    void set_box_text(std::string_view box, const std::string& text) override;
    void set_text(std::string_view label, const std::string& text) override;
    void set_tooltip(std::string_view control, const std::string& text) override;
    void announce(const std::string& text) override;
    void set_enabled(std::string_view button, bool enabled) override;
    void set_focus(std::string_view control) override;
    void set_action_enabled(FormAction action, bool enabled) override;
    DialogChoice ask(const ErrorDialogContent& dialog) override;
    void end_program() override;
    std::optional<std::string> ask_save_path(std::string_view suggested_name,
                                             std::span<const SaveType> types) override;
    void copy_to_clipboard(const std::string& text) override;
    std::optional<std::string> ask_open_path(std::span<const SaveType> types) override;
    void show_basis(const BasisContent& content) override;
    void update_basis(const BasisContent& content) override;
    void set_basis_note(const std::string& note) override;
    void set_marked(std::string_view box, bool marked) override;
    void select_box(std::string_view box) override;
    void set_zoom(int percent) override;
    void show_years(const TextTable& table) override;
    void update_years(const TextTable& table) override;
    void show_profit(const ProfitContent& content) override;
    void update_profit(const ProfitContent& content) override;
    bool offers_practice() const override {
        return true;
    }
    void set_action_checked(FormAction action, bool checked) override;
    void set_answer_box(std::string_view label, bool open) override;
    std::string answer_text(std::string_view label) const override;
    void select_answer(std::string_view label) override;
    void set_answer_mark(std::string_view label, AnswerMark mark, const std::string& note) override;
    void show_practice_button(bool shown) override;
    void set_score(const std::string& text) override;
    void show_message(const std::string& title, const std::string& text) override;
    bool stored_penny_figures() const override;
    void store_penny_figures(bool on) override;

    // A figure's answer box and the mark beneath it, made when first asked for.
    QLineEdit* answer_box(std::string_view label);
    QLabel* answer_mark(std::string_view label);
    void place_practice(int percent);

    QWidget* control(std::string_view name) const;
    int readable_zoom() const;
    void fit_window();
    int scroll_bar_extent() const;
    Qt::Orientations scroll_bars(QSize content, QSize window) const;
    void show_scroll_bars();
    // F6 and Shift+F6 walk the figures, outside the Tab order; Escape on
    // one goes back to where the walk began; F1 shows the focused control's
    // explanation beneath it.
    void walk_figures(bool forward);
    void leave_figures();
    void show_explanation();

    // Held by pointer so that users of this header need no uic output.
    const std::unique_ptr<Ui::TForm1> ui;
    QScrollArea* scroller_ = nullptr; // fills the window
    QWidget* content_ = nullptr;      // in it, the design's controls
    FormPresenter presenter_;
    QAction* actions_[form_actions.size()] = {};
    QFont small_font_;               // the small texts' font at 100 %
    YearsWindow* years_ = nullptr;   // made when first asked for
    BasisWindow* basis_ = nullptr;   // likewise
    ProfitWindow* profit_ = nullptr; // likewise
    Announcer* announcer_ = nullptr;
    QPointer<QWidget> before_figures_; // the focus when the walk of figures began
    QPushButton* show_me_ = nullptr;
    std::string score_;
    int zoom_ = 100;
};

} // namespace unitfund
