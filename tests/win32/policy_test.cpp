// Policy files and the Basis window in the Windows window: Open policy… and
// Save policy… through the system's dialogs, a file that cannot be read,
// the Basis window's edits reaching the presenter, the boxes they replace,
// and unitfund.exe FILE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "form/presenter.h"
#include "texts/locale_settings.h"
#include "ui/win32/form_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

// The shared window, with buttons and boxes also given by their handles.
struct Window : testing_support::Window {
    using testing_support::Window::click;
    using testing_support::Window::type;
    // Sends BM_CLICK straight to the handle, then pumps the form so the messages the click posts
    // are handled before the test reads any state.
    void click(HWND button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        pump(form);
    }
    // An action by its menu entry's command, as a shortcut sends it.
    void act(FormAction action) {
        // A high word of 1 in wParam marks the command as an accelerator's, the way a shortcut
        // delivers it; the menu itself would send 0.
        SendMessageW(form.window(), WM_COMMAND, MAKEWPARAM(FormWindow::command_of(action), 1), 0);
        pump(form);
    }
    // Text typed into a box, as the keyboard's last key leaves it.
    void type(HWND box, const std::string& text) {
        // The whole text is replaced in one call, with no keystrokes. The pump lets the box's
        // change notification reach the form and the presenter before the test looks.
        SetWindowTextW(box, widen(text).c_str());
        pump(form);
    }
    // Reads the box's text from the control itself, not from the presenter.
    std::string box(const char* name) const { return text_of(form.control(name)); }
    // Dereferences without a check, so the Basis window must already be open through
    // act(FormAction::Basis).
    const BasisWindow& basis() const { return *form.basis(); }
};

// A file name with letters beyond ASCII, in the temporary folder.
std::filesystem::path temp_file(const std::string& name) {
    // The process id keeps two test processes from sharing a file, and the pound sign and accented
    // letter make every open and save cross a path beyond ASCII.
    const std::string utf8 = "unitfund \u00a3 \u00e9 " + name + "." +
                             std::to_string(GetCurrentProcessId()) + ".unitfund";
    // Building the path from a u8string makes std::filesystem read the bytes as UTF-8, so
    // wstring() later yields the intended letters rather than a code-page reading.
    return std::filesystem::temp_directory_path() /
           std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void write(const std::filesystem::path& path, std::string_view text) {
    // A temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before any dialog opens it. Binary mode keeps each \n as written.
    std::ofstream(path, std::ios::binary) << text;
}

std::string read(const std::filesystem::path& path) {
    // Binary mode and stream iterators return the file's bytes unchanged, so the comparison with
    // the presenter's policy text is exact; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers an open or save dialog with the path, and any other dialog (the
// error dialog) with OK.
DialogWatcher choosing(const std::filesystem::path& path) {
    // The path is captured by value because the callback runs later, when a dialog appears, after
    // choosing has returned.
    return DialogWatcher([path](HWND dialog) {
        // The file name box (cmb13, or edt1 in an older dialog).
        HWND name = GetDlgItem(dialog, 0x47c);
        // Falls back to the other name box id when the first is absent.
        if (name == nullptr)
            name = GetDlgItem(dialog, 0x480);
        // A dialog with neither name box is not a file dialog, so it is treated as the error
        // dialog and answered OK.
        if (name == nullptr) {
            click_button(dialog, "&OK");
            return;
        }
        // Puts the full path in the name box, then posts IDOK as pressing the dialog's OK button
        // would.
        SetWindowTextW(name, path.wstring().c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
}

// The [basis] expenses list, three years long, is the part the tests expect to replace the boxes
// Edit7, Edit8 and Edit9.
constexpr std::string_view expenses_file = R"([assumptions]
premiums = "1200"
allocation1 = "0.75"
term = "4"
[basis]
expenses = ["150", "75", "25"]
death-benefit = "sum-plus-fund"
)";

TEST(Win32Policy, OpenPolicyFillsTheBoxesAndTheBasisAndPressesNothing) {
    Window window;
    window.click("Resetbtn");
    const std::filesystem::path path = temp_file("open");
    write(path, expenses_file);
    // Taken after Reset, so the comparison below shows that opening a file ran neither a step nor
    // another Reset.
    const PolicyState before = window.form.presenter().policy().state();
    {
        DialogWatcher watcher = choosing(path);
        window.act(FormAction::OpenPolicy);
        // Exactly one dialog: a second would have been the error dialog.
        ASSERT_EQ(watcher.seen.size(), 1u) << "the open dialog and no error";
        EXPECT_EQ(watcher.seen[0].title, "Open policy");
    }
    EXPECT_EQ(window.box("Edit1"), "1200");
    EXPECT_EQ(window.box("Edit2"), "0.75");
    EXPECT_EQ(window.form.presenter().policy().state(), before) << "nothing pressed";
    EXPECT_EQ(window.form.presenter().basis_form().texts().expenses,
              (std::vector<std::string>{"150", "75", "25"}));
    for (const char* replaced : {"Edit7", "Edit8", "Edit9"})
        EXPECT_FALSE(IsWindowEnabled(window.form.control(replaced))) << replaced;
    std::filesystem::remove(path);
}

TEST(Win32Policy, SavePolicyThenOpenItAgainGivesTheSameTexts) {
    Window window;
    // The changes before saving come from both places the policy text draws on, a main box and a
    // year in the Basis window.
    window.type(window.form.control("Edit1"), "1500");
    window.act(FormAction::Basis);
    window.click(window.basis().button(BasisButton::AddYear));
    window.type(window.basis().year_box(YearColumn::Withdrawal), "0.03");
    // Captured before saving, so the file must match the presenter's text byte for byte.
    const std::string saved = window.form.presenter().policy_text().value();
    const std::filesystem::path path = temp_file("saved");
    // Removes any leftover file from an earlier run, so the read below can only see what this save
    // wrote.
    std::filesystem::remove(path);
    {
        DialogWatcher watcher = choosing(path);
        window.act(FormAction::SavePolicy);
        ASSERT_EQ(watcher.seen.size(), 1u);
        EXPECT_EQ(watcher.seen[0].title, "Save policy");
    }
    EXPECT_EQ(read(path), saved);

    // Both changes come after the save, so opening the file must undo each: Edit1 back to 1500 and
    // the removed year back.
    window.type(window.form.control("Edit1"), "900");
    window.click(window.basis().button(BasisButton::RemoveYear));
    {
        DialogWatcher watcher = choosing(path);
        window.act(FormAction::OpenPolicy);
        ASSERT_EQ(watcher.seen.size(), 1u);
    }
    EXPECT_EQ(window.box("Edit1"), "1500");
    EXPECT_EQ(window.form.presenter().policy_text().value(), saved);
    // The Basis window stays open and is refreshed from the opened file.
    ASSERT_EQ(ListView_GetItemCount(window.basis().years()), 1) << "the open window follows";
    EXPECT_EQ(text_of(window.basis().year_box(YearColumn::Withdrawal)), "0.03");
    std::filesystem::remove(path);
}

TEST(Win32Policy, AFileThatCannotBeReadIsExplainedAndChangesNothing) {
    Window window;
    const std::filesystem::path path = temp_file("bad");
    // The key is premium, one letter short of the premiums key that the file format uses, on the
    // file's second line.
    write(path, "[assumptions]\npremium = \"1000\"\n");
    // The policy text before the failed open, to show afterwards that nothing changed.
    const std::string boxes = window.form.presenter().policy_text().value();
    DialogWatcher watcher = choosing(path);
    window.act(FormAction::OpenPolicy);
    // The open dialog is seen first, then the error dialog.
    ASSERT_EQ(watcher.seen.size(), 2u) << "the open dialog, then the error";
    std::string said;
    // Each piece of the message is joined with a line break so the searches below can span the
    // whole of it.
    for (const std::string& text : watcher.seen[1].texts)
        said += text + "\n";
    // The path is compared as UTF-8 bytes, wrapped in the same directional isolate marks the error
    // dialog puts around a quoted text.
    EXPECT_NE(said.find("Cannot open the policy \"\u2068" +
                        std::string(reinterpret_cast<const char*>(path.u8string().c_str())) +
                        "\u2069\": line 2"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\"premiums\""), std::string::npos) << "the nearest key: " << said;
    EXPECT_EQ(window.form.presenter().policy_text().value(), boxes);
    std::filesystem::remove(path);
}

// The tooltip the window shows with the mouse at the control's centre.
std::string tooltip_over(const FormWindow& form, HWND control) {
    // The control's rectangle is mapped into the main window's client coordinates, the coordinates
    // the hit test takes for a point in that window.
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, form.window(), reinterpret_cast<POINT*>(&place), 2);
    TTHITTESTINFOW hit{};
    hit.hwnd = form.window();
    hit.pt = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    hit.ti.cbSize = sizeof hit.ti;
    // Returns a marker string when no tool covers the point, which a later test expects once a box
    // loses its tooltip.
    if (!SendMessageW(form.tooltip(), TTM_HITTESTW, 0, reinterpret_cast<LPARAM>(&hit)))
        return "(no tool there)";
    // The buffer is sized generously and then cut at its first null, since the tooltip copies its
    // text without reporting its length.
    std::wstring text(8192, L'\0');
    hit.ti.lpszText = text.data();
    SendMessageW(form.tooltip(), TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&hit.ti));
    text.resize(std::wcslen(text.c_str()));
    return narrow(text);
}

TEST(Win32Basis, ItsEditsReachThePresenterAndResetWalksWithThem) {
    Window window;
    window.click("Resetbtn");
    window.act(FormAction::Basis);
    ASSERT_NE(window.form.basis(), nullptr);
    const BasisWindow& basis = window.basis();
    EXPECT_TRUE(basis.visible());
    // With no year in the list, the year boxes have nothing to edit and stay disabled.
    EXPECT_FALSE(IsWindowEnabled(basis.year_box(YearColumn::Expense))) << "no year yet";

    window.click(basis.button(BasisButton::AddYear));
    EXPECT_EQ(basis.selected_year(), 0) << "the year added is selected";
    EXPECT_EQ(GetFocus(), basis.year_box(YearColumn::Allocation));
    window.type(basis.year_box(YearColumn::Expense), "200");
    EXPECT_EQ(window.form.presenter().basis_form().texts().expenses,
              (std::vector<std::string>{"200"}));
    // The list's third column shows the expense, the column the text was typed into.
    wchar_t cell[32] = {};
    ListView_GetItemText(basis.years(), 0, 2, cell, 32);
    EXPECT_EQ(narrow(cell), "200") << "the list shows the text typed";
    EXPECT_EQ(text_of(basis.note()), changed_basis_note);

    // The expense boxes it replaces: disabled, saying why under the mouse.
    for (const char* replaced : {"Edit7", "Edit8", "Edit9"}) {
        EXPECT_FALSE(IsWindowEnabled(window.form.control(replaced))) << replaced;
        EXPECT_EQ(tooltip_over(window.form, window.form.control(replaced)), replaced_box_tooltip);
    }
    EXPECT_TRUE(IsWindowEnabled(window.form.control("Edit1")));

    // A death benefit choice and the all-ages mortality choice, which enables the all-ages box.
    window.click(basis.death_benefit_choice(DeathBenefitForm::SumPlusFund));
    window.click(basis.mortality_choice(MortalityChoice::AllAges));
    EXPECT_TRUE(IsWindowEnabled(basis.all_ages_box()));
    window.type(basis.all_ages_box(), "0.02");

    // Reset turns the Basis texts into the policy's basis and clears the note about unapplied
    // changes.
    window.click("Resetbtn");
    EXPECT_EQ(text_of(basis.note()), "");
    const Basis& walked = window.form.presenter().policy().basis();
    EXPECT_EQ(walked.expenses, (std::vector<double>{200}));
    EXPECT_EQ(walked.death_benefit, DeathBenefitForm::SumPlusFund);
    // Exact equality holds because the value is parsed from the same text, 0.02.
    EXPECT_EQ(walked.mortality.all_ages, 0.02);

    // Emptied again, the boxes come back.
    window.type(basis.year_box(YearColumn::Expense), "");
    EXPECT_TRUE(IsWindowEnabled(window.form.control("Edit7")));
    EXPECT_EQ(tooltip_over(window.form, window.form.control("Edit7")), "(no tool there)");
}

void put_on_clipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // Counts the terminating null, which CF_UNICODETEXT text must carry.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory, so it is neither unlocked again
    // nor freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

TEST(Win32Basis, TwoColumnsPastedBecomeTheAgesAndARefusedPasteIsExplained) {
    Window window;
    window.act(FormAction::Basis);
    const BasisWindow& basis = window.basis();
    // Tab-separated lines ending in CR LF, two rows of age and rate.
    put_on_clipboard(basis.window(), L"40\t0.0012\r\n41\t0.0013\r\n");
    window.click(basis.button(BasisButton::PasteAges));
    ASSERT_EQ(ListView_GetItemCount(basis.ages()), 2);
    EXPECT_EQ(window.form.presenter().basis_form().texts().ages,
              (std::vector<AgeRateText>{{"40", "0.0012"}, {"41", "0.0013"}}));
    EXPECT_EQ(text_of(basis.age_box(AgeColumn::Rate)), "0.0012") << "the first age selected";

    // A single word, not a number, so the paste is refused.
    put_on_clipboard(basis.window(), L"forty\n");
    DialogWatcher watcher([](HWND dialog) { click_button(dialog, "&OK"); });
    window.click(basis.button(BasisButton::PasteAges));
    // The extra pump gives the error dialog time to appear and be answered before the counts are
    // read.
    pump(window.form, 200);
    EXPECT_EQ(watcher.seen.size(), 1u) << "the error dialog";
    EXPECT_EQ(ListView_GetItemCount(basis.ages()), 2) << "nothing changed";
}

// A screen reader names a box by the caption just before it; Alt and a
// caption's underlined letter reaches its control, so no two share one.
TEST(Win32Basis, EveryBoxAndListFollowsItsCaptionAndEachCaptionHasItsOwnLetter) {
    Window window;
    window.act(FormAction::Basis);
    const BasisWindow& basis = window.basis();
    std::vector<HWND> named = {basis.years(), basis.ages(), basis.penalty_box(),
                               basis.all_ages_box()};
    for (const YearColumn c : {YearColumn::Allocation, YearColumn::Expense, YearColumn::Withdrawal})
        named.push_back(basis.year_box(c));
    for (const AgeColumn c : {AgeColumn::Age, AgeColumn::Rate})
        named.push_back(basis.age_box(c));
    for (HWND control : named) {
        // The previous sibling is the control a screen reader and the Alt key take as the caption;
        // a group's caption may be a Button, as a group box is.
        HWND before = GetWindow(control, GW_HWNDPREV);
        EXPECT_FALSE(text_of(before).empty()) << "control " << GetDlgCtrlID(control);
        EXPECT_TRUE(class_of(before) == "Static" || class_of(before) == "Button")
            << class_of(before);
    }
    for (HWND control : named) {
        const std::string caption = text_of(GetWindow(control, GW_HWNDPREV));
        EXPECT_NE(caption.find('&'), std::string::npos) << caption;
    }
    // Letters are lower-cased, so an underlined A and an underlined a count as one shortcut;
    // captions with no mark are skipped.
    std::vector<char> letters;
    for (const std::string& caption : basis.captions()) {
        const std::size_t mark = caption.find('&');
        if (mark == std::string::npos)
            continue;
        const char letter = static_cast<char>(std::tolower(caption[mark + 1]));
        EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0) << caption;
        letters.push_back(letter);
    }
    // The box's own text is empty, which shows the mark belongs to the caption and not to the box.
    EXPECT_EQ(text_of(basis.year_box(YearColumn::Allocation)), "") << "a box holds no mark";
}

// By the keyboard alone: Ctrl+B opens the window with the focus in it, Tab
// goes round every enabled box, list, button and choice and back, Space on
// Add year adds one, Escape closes it and the main window has the focus again.
TEST(Win32Basis, TheKeyboardAloneWalksIt) {
    Window window;
    // The focus starts in the main window, so finding it inside the Basis window shows that
    // opening moved it there.
    SetFocus(window.form.control("Resetbtn"));
    window.act(FormAction::Basis);
    const BasisWindow& basis = window.basis();
    // Keys are posted, not sent, so they pass through the message loop the way typed keys do
    // before the pump handles them.
    const auto key = [&](WPARAM vk) {
        HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, vk, 0);
        PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
        pump(window.form);
    };
    HWND start = GetFocus();
    ASSERT_TRUE(start != nullptr && IsChild(basis.window(), start));
    std::vector<HWND> visited;
    do {
        visited.push_back(GetFocus());
        key(VK_TAB);
    } while (GetFocus() != start && visited.size() < 60);
    EXPECT_EQ(GetFocus(), start) << "Tab comes round";
    for (HWND reached : {basis.years(), basis.button(BasisButton::AddYear),
                         basis.penalty_choice(SurrenderPenalty::Kind::None),
                         basis.death_benefit_choice(DeathBenefitForm::Greater),
                         basis.mortality_choice(MortalityChoice::Design), basis.ages(),
                         basis.button(BasisButton::PasteAges)})
        EXPECT_NE(std::find(visited.begin(), visited.end(), reached), visited.end())
            << "control " << GetDlgCtrlID(reached);

    const std::size_t years_before = window.form.presenter().basis_content().years.size();
    // Tabs on to Add year; coming back to the start first means the round has no Add year button.
    while (GetFocus() != basis.button(BasisButton::AddYear)) {
        key(VK_TAB);
        ASSERT_NE(GetFocus(), start) << "no Add year button on the way round";
    }
    key(VK_SPACE);
    EXPECT_EQ(window.form.presenter().basis_content().years.size(), years_before + 1);
    key(VK_ESCAPE);
    EXPECT_FALSE(basis.visible());
}

// unitfund.exe FILE, black-box: the program started with a file name beyond
// ASCII shows the file's texts in its boxes.
// GetWindowText of another process's window reads only its caption: a box's
// text is asked for.
BOOL CALLBACK collect_texts(HWND child, LPARAM texts) {
    wchar_t text[256] = {};
    SendMessageW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    reinterpret_cast<std::vector<std::string>*>(texts)->push_back(narrow(text));
    return TRUE;
}

TEST(Win32Policy, TheProgramOpensTheFileItIsStartedWith) {
    const char* program = std::getenv("UNITFUND_EXE");
    // Skips the test when the environment names no program to start.
    if (program == nullptr)
        GTEST_SKIP() << "UNITFUND_EXE names no program";
    const std::filesystem::path path = temp_file("started");
    write(path, expenses_file);
    // The program and the path are both quoted because the path holds spaces.
    std::wstring command =
        L"\"" + std::filesystem::path(program).wstring() + L"\" \"" + path.wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer from
    // command.data().
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &start, &process));
    // Waits up to 20 seconds for the program to settle into waiting for input; the window is still
    // searched for below.
    WaitForInputIdle(process.hProcess, 20000);
    struct Search {
        DWORD id;
        HWND found = nullptr;
    } search{process.dwProcessId};
    // Polls about ten seconds for a visible window of the started process with no owner, its main
    // window.
    for (int tries = 0; tries < 100 && search.found == nullptr; ++tries) {
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& s = *reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == s.id && IsWindowVisible(window) &&
                    GetWindow(window, GW_OWNER) == nullptr) {
                    s.found = window;
                    // FALSE stops EnumWindows once the window is found.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        Sleep(100);
    }
    ASSERT_NE(search.found, nullptr) << "no window";
    std::vector<std::string> texts;
    // Retries for about five seconds until the file's premium shows in a box.
    for (int tries = 0; tries < 50; ++tries) {
        texts.clear();
        EnumChildWindows(search.found, collect_texts, reinterpret_cast<LPARAM>(&texts));
        // Exactly one 1200 among the child texts, the premium box filled from the file.
        if (std::count(texts.begin(), texts.end(), "1200") == 1)
            break;
        Sleep(100);
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1200"), 1)
        << "the file's premium: " << ::testing::PrintToString(texts);
    // Closes the program and expects it to exit within 20 seconds before its handles are closed
    // and the file removed.
    PostMessageW(search.found, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::filesystem::remove(path);
}

} // namespace
} // namespace unitfund::win32
