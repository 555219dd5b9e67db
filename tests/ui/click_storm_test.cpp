// A class of students at the window: a few thousand random clicks on enabled
// and disabled buttons and random texts in random boxes, with a fixed seed.
// A plain reading of the rules of the test's own, fed the same texts and
// steps, says after each action what every value text must read, which step
// comes next, and which clicks raise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <string>

#include "model/assumptions.h"
#include "model/errors.h"
#include "support/plain_policy.h"
#include "texts/amount_text.h"
#include "texts/error_message.h"
#include "ui/form1.h"
#include "window_test_support.h"

namespace unitfund {
namespace {

using namespace testing_support;

// Indexes into value_labels (window_test_support.h).
enum Text : std::size_t {
    Premium,
    Allocation,
    NonAllocation,
    BidValue,
    Spread,
    UnitFund,
    SterlingFund,
    Charge,
    Expenses,
    DeathBenefit,
    PremiumsPaid,
    Year,
};

// What the window must show, from a plain reading of the policy's rules
// (support/plain_policy.h) and the window's own: which step writes and
// blanks which text. Only Reset's reading of the texts is the model's. This
// reading of the figures, the step order and the display is the test's own
// on purpose, written rather than taken from Policy::run or the step table
// (texts/step_texts.h): a mistake in those must show up as a difference,
// not be copied.
class Expected {
public:
    explicit Expected(NumberSettings settings)
        : settings_(std::move(settings)) {
        for (std::size_t i = Premium; i <= DeathBenefit; ++i)
            texts_[i] = "£0";
    }

    // Runs the step (0 to 7 in cycle order; 8: Reset) on the plain policy and
    // updates the texts it writes. Returns the error's message if it raised.
    std::optional<std::string> step(std::size_t index, const AssumptionTexts& boxes) {
        if (index == all_steps.size()) {
            try {
                policy_.reset(getdata(boxes, settings_));
            } catch (const PolicyError& error) {
                return error.message();
            }
            resetlabels();
            return std::nullopt;
        }
        const Step step = all_steps[index];
        if (const std::optional<PlainFailure> failure = policy_.run(step))
            return failure->message;
        show(step);
        return std::nullopt;
    }

    QStringList texts() const {
        QStringList list;
        for (const std::string& text : texts_)
            list << QString::fromStdString(text);
        return list;
    }

    QStringList enabled_buttons() const {
        QStringList names{"Resetbtn"};
        for (std::size_t i = 0; i < all_steps.size(); ++i)
            if (available(i))
                names << qtext(step_buttons[i]);
        return names;
    }

    bool available(std::size_t step) const { return policy_.next() == all_steps[step]; }

private:
    std::string pound(double amount) const { return pound_text(amount, settings_); }
    std::string currency(double amount) const { return currency_text(amount, settings_); }

    void showfunds() {
        const PlainState& s = policy_.state();
        texts_[UnitFund] = currency(s.unit_fund);
        texts_[SterlingFund] = currency(s.sterling_fund);
        texts_[PremiumsPaid] = currency(s.premiums_paid);
        texts_[Year] = integer_text(s.year);
    }
    void resetlabels() {
        showfunds();
        for (std::size_t i = Premium; i <= Spread; ++i)
            texts_[i].clear();
    }

    void show(Step step) {
        const PlainShown& shown = policy_.shown();
        switch (step) {
        case Step::PayPremium:
            texts_[Premium] = pound(shown.premium);
            showfunds();
            texts_[Charge].clear();
            break;
        case Step::AllocateUnits:
            texts_[Allocation] = pound(shown.allocation);
            texts_[NonAllocation] = pound(shown.non_allocation);
            break;
        case Step::BuyUnits:
            texts_[BidValue] = pound(shown.bid_value);
            texts_[Spread] = pound(shown.spread);
            break;
        case Step::Invest:
            resetlabels();
            break;
        case Step::PayExpenses:
            texts_[Expenses] = currency(shown.expenses);
            showfunds();
            break;
        case Step::RollOneYear:
            showfunds();
            texts_[Expenses].clear();
            break;
        case Step::PayAmc:
            texts_[Charge] = currency(shown.amc_cash);
            showfunds();
            texts_[DeathBenefit].clear();
            break;
        case Step::DeathBenefit:
            texts_[DeathBenefit] = currency(shown.death_benefit);
            showfunds();
            break;
        }
    }

    NumberSettings settings_;
    PlainPolicy policy_;
    std::array<std::string, 12> texts_;
};

// Answers every error dialog with OK while it is alive, and counts them. It
// polls, rather than firing once, because a click may spin the event loop
// before its handler opens the dialog.
class AnswerOk {
public:
    AnswerOk() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++shown;
                text = box->text();
                answer_dialog(*box, press_ok);
            }
        });
        timer.start(0);
    }

    int shown = 0;
    QString text;

private:
    QTimer timer;
};

// Texts a class types: empty, huge, control characters, broken or unusual
// Unicode, and numbers of every form.
QString random_text(std::mt19937& random) {
    const auto pick = [&random](auto const& list) {
        return list[qsizetype(random() % std::size_t(list.size()))];
    };
    // Separated by "|", so that blanks at either end stay in the texts.
    static const QStringList numbers =
        QString("1000|0.5|0.99|-1|1e308|1e400|-1e400|1e-400|inf|-Inf|NaN|.|E5|5.|1e+|1e|0|-0|"
                "60.7| 1000 |1,000|0,5|$10|%101|&17|0x1F|3000000000|2147483648|-$10|$FFFFFFFF|"
                "5.0|10 |100|101|-5|1E15|99|4.9e-324|1.7976931348623157e308|infinity|--1|+|"
                "1e5.5|0.05|2147483647|-2147483648|9223372036854775808")
            .split('|');
    static const QStringList unusual =
        QString::fromUtf16(u"\u00a31000|1\u00a0000|\uff11\uff10|\u202e1000|\u0661\u0662|1\u0301|"
                           u"\U0001F4B0|\ufeff5|\ufffd|\u22125|\u00b75|e\u0301|\u200b|\u4e00")
            .split('|');
    switch (random() % 8) {
    case 0:
        return QString();
    case 1: // a megabyte, now and then, of digits or of anything
        if (random() % 8 == 0)
            return QString(1 << 20, random() % 2 ? QChar('7') : QChar(u'\u00e9'));
        return QString(300, QChar('9'));
    case 2: { // control characters around a number
        QString text = pick(numbers);
        for (int i = 0; i < 3; ++i)
            text.insert(int(random() % std::size_t(text.size() + 1)),
                        QChar(char16_t(random() % 32)));
        return text;
    }
    case 3: { // a lone surrogate, or an unpaired pair
        const char16_t units[] = {char16_t(0xd800 + random() % 0x800), u'5'};
        return random() % 2
                   ? QString(reinterpret_cast<const QChar*>(units), 2)
                   : QString(reinterpret_cast<const QChar*>(units + 1), 1) + QChar(units[0]);
    }
    case 4:
        return pick(unusual);
    default:
        return pick(numbers);
    }
}

TEST(ClickStorm, ThousandsOfRandomActionsNeverShowAWrongFigure) {
    const NumberSettings settings = uk_settings();
    TForm1 form(settings);
    form.show();
    Expected expected(settings);
    std::mt19937 random(20240607);

    std::array<QLineEdit*, assumption_count> boxes{};
    for (const AssumptionInfo& info : assumption_infos)
        boxes[static_cast<std::size_t>(info.box)] = box(form, std::string(info.edit_name).c_str());
    std::array<QPushButton*, 9> buttons{};
    for (std::size_t i = 0; i < 8; ++i)
        buttons[i] = button(form, step_buttons[i]);
    buttons[8] = button(form, "Resetbtn");

    // How often each button (steps in cycle order, then Reset) ran or
    // raised, so that the storm is known to have reached every step.
    std::array<int, 9> ran{};
    std::array<int, 9> failed{};

    constexpr int actions = 3000;
    for (int action = 0; action < actions; ++action) {
        SCOPED_TRACE(testing::Message() << "action " << action);
        if (random() % 3 == 0) {
            // A student's text, or, as often, the teacher putting one box or
            // every box back to its default so that the policy gets going.
            const bool every_box = random() % 8 == 0;
            const bool student = random() % 2 == 0;
            for (const AssumptionInfo& info : assumption_infos) {
                QLineEdit* edit = boxes[static_cast<std::size_t>(info.box)];
                if (every_box)
                    edit->setText(QString::fromUtf8(info.default_text.data(),
                                                    qsizetype(info.default_text.size())));
            }
            if (!every_box) {
                const AssumptionInfo& info = assumption_infos[random() % assumption_infos.size()];
                boxes[static_cast<std::size_t>(info.box)]->setText(
                    student ? random_text(random)
                            : QString::fromUtf8(info.default_text.data(),
                                                qsizetype(info.default_text.size())));
            }
        } else {
            // Half the clicks go to the enabled step, so that walks get far.
            std::size_t index = random() % buttons.size();
            if (random() % 2 == 0)
                for (std::size_t i = 0; i < 8; ++i)
                    if (expected.available(i))
                        index = i;
            QPushButton* pressed = buttons[index];
            const bool enabled = pressed->isEnabled();
            ASSERT_EQ(enabled, index == 8 || expected.available(index));

            AssumptionTexts texts;
            for (std::size_t i = 0; i < boxes.size(); ++i)
                texts[i] = boxes[i]->text().toStdString();
            const QStringList before = value_texts(form);
            std::optional<std::string> failure;
            if (enabled)
                failure = expected.step(index, texts);

            AnswerOk answer;
            QTest::mouseClick(pressed, Qt::LeftButton);
            if (enabled)
                ++(failure ? failed : ran)[index];
            if (failure) {
                ASSERT_EQ(answer.shown, 1) << *failure;
                EXPECT_EQ(answer.text, QString::fromStdString(error_dialog_text(
                                           *failure, {texts.begin(), texts.end()})));
                ASSERT_EQ(value_texts(form), before);
            } else {
                ASSERT_EQ(answer.shown, 0) << answer.text.left(200).toStdString();
            }
        }
        ASSERT_EQ(value_texts(form), expected.texts());
        const QStringList enabled = enabled_buttons(form);
        ASSERT_EQ(enabled, expected.enabled_buttons());
        ASSERT_LE(enabled.size(), 2);
        if (action % 50 == 0)
            form.repaint();
    }
    for (std::size_t i = 0; i < ran.size(); ++i)
        EXPECT_GT(ran[i], 0) << "button " << i << " never ran";
    EXPECT_GT(failed[8], 0) << "no Reset raised";
    EXPECT_GT(failed[0] + failed[1] + failed[2] + failed[3] + failed[4] + failed[5] + failed[6] +
                  failed[7],
              0)
        << "no step raised";
}

} // namespace
} // namespace unitfund
