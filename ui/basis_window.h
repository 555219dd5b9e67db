#pragma once

#include <QWidget>

#include <array>

#include "form/basis_form.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace unitfund {

class FormPresenter;

// "Basis": the basis beyond the boxes, seen and edited in a second window.
// Its texts come from basis_form.h and its states from the presenter's
// content; every edit goes to the presenter as the user makes it.
class BasisWindow : public QWidget {
public:
    BasisWindow(QWidget* owner, FormPresenter& presenter);

    void show_content(const BasisContent& content);
    void set_note(const QString& note);
    // The window's small text style, at the main window's zoom.
    void set_text_font(const QFont& font);

    QTableWidget& years() const { return *years_; }
    QTableWidget& ages() const { return *ages_; }

private:
    void remove_age();
    void paste_ages();

    FormPresenter& presenter_;
    QTableWidget* years_;
    QTableWidget* ages_;
    QButtonGroup* penalty_;
    QButtonGroup* death_benefit_;
    QButtonGroup* mortality_;
    QLineEdit* penalty_text_;
    QLineEdit* all_ages_;
    std::array<QPushButton*, basis_button_texts.size()> buttons_ = {};
    QLabel* note_;
    QScrollArea* scroll_;
    bool sized_ = false;
    bool showing_ = false; // the content is being shown: its changes are not edits
};

} // namespace unitfund
