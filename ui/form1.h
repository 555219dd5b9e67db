#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

#include "model/number_settings.h"
#include "model/policy.h"
#include "texts/explanation.h"
#include "texts/step_texts.h"
#include "ui/error_dialog.h"

namespace Ui {
class TForm1; // written by uic from form1.ui
}

namespace unitfund {

// The program's one window: the thirteen assumption boxes, Reset and the
// eight steps of a policy year down the left, and a diagram of where each
// year's money goes. The handlers only read the boxes, run the policy and
// show what the step returned; every amount comes out of the policy.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The settings decide how amounts read; they are read again from the
    // locale whenever the system announces that it has changed.
    explicit TForm1(NumberSettings settings, QWidget* parent = nullptr);
    ~TForm1() override;

protected:
    void changeEvent(QEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private slots:
    // Bound to the buttons by name in form1.ui.
    void ResetbtnClick();
    void premiumbtnClick();
    void Button1Click();
    void Button2Click();
    void Button5Click();
    void Button7Click();
    void Button3Click();
    void Button6Click();
    void Button4Click();

private:
    // Runs one handler's work; an error it raises is reported here, since
    // nothing may unwind through Qt.
    template <typename Work> void handle(Work&& work);

    // Runs the step and writes what the step table (texts/step_texts.h)
    // says it shows, its showfunds and resetlabels included.
    void runstep(Step step);
    void showtexts(const std::vector<ShownText>& texts, const Explanations& explanations);
    QLabel* valuelabel(Amount amount) const;
    void enablesteps();

    // Held by pointer so that users of this header need no uic output.
    const std::unique_ptr<Ui::TForm1> ui;
    NumberSettings settings;
    Policy policy;
    ErrorDialog errors{this};
};

} // namespace unitfund
