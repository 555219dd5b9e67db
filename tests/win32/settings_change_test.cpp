// The regional settings changed while the window is up: the user's values
// in the registry, then the system's notice to every window, between two
// steps. The window reads the settings again and the next texts use them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "texts/locale_settings.h"
#include "ui/win32/form_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

// Sets the user's values as Control Panel does (SetLocaleInfoW, which writes
// them under HKCU\Control Panel\International), and puts back the ones
// there were when it goes, whatever the test's outcome. Wine's locale
// service reads that key only when a process starts: a value written there
// by hand is not seen until the next one.
class UserInternational {
public:
    explicit UserInternational(const std::vector<std::pair<LCTYPE, std::wstring>>& values) {
        for (const auto& [type, value] : values) {
            wchar_t old[LOCALE_NAME_MAX_LENGTH];
            const int length =
                GetLocaleInfoW(LOCALE_USER_DEFAULT, type, old, LOCALE_NAME_MAX_LENGTH);
            saved_.emplace_back(type,
                                length > 0 ? std::wstring(old, old + length - 1) : std::wstring());
            SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value.c_str());
        }
    }
    ~UserInternational() {
        for (const auto& [type, value] : saved_)
            SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value.c_str());
        announce();
    }
    UserInternational(const UserInternational&) = delete;
    UserInternational& operator=(const UserInternational&) = delete;

    // The notice Control Panel sends when it has changed them.
    static void announce() {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                            SMTO_ABORTIFHUNG, 5000, &result);
    }

private:
    std::vector<std::pair<LCTYPE, std::wstring>> saved_;
};

std::wstring service_value(LCTYPE type) {
    wchar_t text[LOCALE_NAME_MAX_LENGTH];
    const int length =
        GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, LOCALE_NAME_MAX_LENGTH);
    return length > 0 ? std::wstring(text, text + length - 1) : std::wstring();
}

const NumberSettings german = {.decimal_separator = ',',
                               .thousands_separator = '.',
                               .currency_symbol = "\u20ac",
                               .positive_currency_pattern = 3,
                               .negative_currency_pattern = 8};

TEST(Win32SettingsChange, SwitchesFromEnGbToDeDeBetweenTwoSteps) {
    FormWindow form(GetModuleHandleW(nullptr), "unitfund", read_locale_settings);
    form.quit_when_closed = false;
    form.show(SW_SHOWNORMAL);
    const auto click = [&](const char* button) {
        SendMessageW(form.control(button), BM_CLICK, 0, 0);
        pump(form);
    };
    const auto text = [&](const char* label) { return text_of(form.control(label)); };
    click("Resetbtn");
    click("premiumbtn");
    EXPECT_EQ(text("premiumlabel"), "£1000");
    {
        const UserInternational de({{LOCALE_SCURRENCY, L"\u20ac"},
                                    {LOCALE_SDECIMAL, L","},
                                    {LOCALE_STHOUSAND, L"."},
                                    {LOCALE_SMONDECIMALSEP, L","},
                                    {LOCALE_SMONTHOUSANDSEP, L"."},
                                    {LOCALE_ICURRENCY, L"3"},
                                    {LOCALE_INEGCURR, L"8"}});
        UserInternational::announce();
        pump(form, 100);
        // The locale service answers the new values: the window read them.
        ASSERT_EQ(service_value(LOCALE_SCURRENCY), L"\u20ac") << "wine follows the user's values";
        ASSERT_EQ(service_value(LOCALE_SDECIMAL), L",");
        EXPECT_EQ(form.presenter().settings(), german);
        // The steps' own amounts are in pounds; the funds and the premiums
        // paid in the user's currency.
        click("Button1");
        EXPECT_EQ(text("alloclabel"), "£500");
        click("Button2");
        EXPECT_EQ(text("bidlabel"), "£475");
        click("Button5");
        EXPECT_EQ(text("Label25"), "1.000 \u20ac");
        EXPECT_EQ(text("unitlabel"), "475 \u20ac");
    }
    pump(form, 100);
    EXPECT_EQ(service_value(LOCALE_SCURRENCY), L"\u00a3") << "the user's values are back";
    click("Button7");
    EXPECT_EQ(text("explabel"), "£150");
}

// A notice about anything else reads nothing again.
TEST(Win32SettingsChange, OtherNoticesReadNothing) {
    int reads = 0;
    FormWindow form(GetModuleHandleW(nullptr), "unitfund", [&reads] {
        ++reads;
        return read_locale_settings();
    });
    form.quit_when_closed = false;
    reads = 0;
    for (const wchar_t* area : {L"Environment", L"WindowMetrics", L"Policy"})
        SendMessageW(form.window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area));
    SendMessageW(form.window(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_EQ(reads, 0);
    SendMessageW(form.window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"));
    EXPECT_EQ(reads, 1);
}

} // namespace
} // namespace unitfund::win32
