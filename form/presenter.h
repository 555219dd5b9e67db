#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "form/view.h"
#include "model/assumptions.h"
#include "model/number_settings.h"
#include "model/policy.h"
#include "texts/explanation.h"
#include "texts/step_texts.h"

namespace unitfund {

// The window's behaviour, without any toolkit: what Reset and each step
// write and blank, with each figure's explanation as its tooltip, which
// buttons they enable and disable, where the focus goes next, what the error
// dialog says and what its answer does, and the two actions of the context
// menu. A view (view.h) shows what it is told and forwards every click.
class FormPresenter {
public:
    // `title` is the application's title, which the error dialog bears: the
    // executable's name without its folder and its last extension
    // (application_title, start_up_texts.h).
    FormPresenter(FormView& view, NumberSettings settings, std::string title);

    // The start state: every box's default text in the locale's numbers, each
    // value text's start explanation, Reset the only button enabled, and the
    // actions unavailable until the first Reset.
    void start();

    // A click on Reset or a step's button, by the button's name. Reset reads
    // the boxes and starts a fresh policy; a step runs the next step. An error
    // changes nothing and is reported in the error dialog: OK goes on, Abort
    // ends the program, and an error while the dialog is up ends it at once.
    void click(std::string_view button);

    // The system announced new number settings: the next texts use them.
    void settings_changed(NumberSettings settings);

    // Save report…: the HTML report of the policy as of the last Reset (the
    // table tool's default risk discount rate, without reserves), into the
    // file the user chooses, replaced only when written whole; a failure is
    // reported with its reason. Copy the walk: the whole walk of that policy,
    // a header and a row a year in the window's texts, tab-separated, to the
    // clipboard. Neither does anything before the first Reset.
    void act(FormAction action);

    // The report page and the tab-separated walk of the last Reset's policy;
    // none before the first Reset.
    std::optional<std::string> report_page() const;
    std::optional<std::string> walk_text() const;

    const NumberSettings& settings() const { return settings_; }
    const Policy& policy() const { return policy_; }

private:
    template <typename Work> void handle(Work&& work);
    void report(std::string_view message);
    void reset();
    void runstep(Step step);
    void showtexts(const std::vector<ShownText>& texts, const Explanations& explanations);
    void enablesteps();
    void save_report();

    FormView& view_;
    NumberSettings settings_;
    std::string title_;
    Policy policy_;
    std::optional<AssumptionTexts> reset_texts_; // the texts of the last Reset that worked
    bool reporting_ = false;                     // the error dialog is up
};

} // namespace unitfund
