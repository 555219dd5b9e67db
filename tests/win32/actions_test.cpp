// The context menu of the Windows window and its shortcuts: Save report and
// Copy the walk.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "texts/locale_settings.h"
#include "ui/win32/form_window.h"
#include "win32/window_test_support.h"

namespace unitfund::win32 {
namespace {

using namespace testing_support;

// A menu item as the test compares it: its text, with any shortcut after a tab, and whether it is
// not greyed. The defaulted equality lets EXPECT_EQ compare whole lists.
struct MenuEntry {
    std::string text;
    bool enabled;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};
// Lets gtest print an entry in a failure message, marking a greyed one with "(grey)".
void PrintTo(const MenuEntry& e, std::ostream* out) {
    *out << '"' << e.text << '"' << (e.enabled ? "" : " (grey)");
}

// Reads each item by position, taking its text and its grey state, then destroys the menu. The
// caller therefore hands over the menu it passes and must not use it afterwards.
std::vector<MenuEntry> entries(HMENU menu) {
    std::vector<MenuEntry> list;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        list.push_back({narrow(text), (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) &
                                       MF_GRAYED) == 0});
    }
    DestroyMenu(menu);
    return list;
}

// Every action with its shortcut, available as the presenter says.
std::vector<MenuEntry> all_entries(const FormPresenter& presenter) {
    // Builds the expected list in form_actions' order, so the comparison holds only if the menu
    // lists its items in that same order.
    std::vector<MenuEntry> list;
    for (const ActionInfo& info : form_actions)
        list.push_back({std::string(info.text) + "\t" + std::string(info.shortcut),
                        presenter.available(info.action)});
    return list;
}

TEST(Win32Actions, TheContextMenuHasEveryActionWithItsShortcutAvailableAsThePresenterSays) {
    Window window;
    const FormPresenter& presenter = window.form.presenter();
    // Compared at three moments: before any Reset, after Reset and after a step, because
    // availability changes between them.
    EXPECT_EQ(entries(window.form.context_menu()), all_entries(presenter));
    EXPECT_FALSE(presenter.available(FormAction::CopyWalk))
        << "nothing to copy before the first Reset";
    window.click("Resetbtn");
    EXPECT_EQ(entries(window.form.context_menu()), all_entries(presenter));
    window.click("premiumbtn");
    EXPECT_TRUE(presenter.available(FormAction::Undo));
    EXPECT_EQ(entries(window.form.context_menu()), all_entries(presenter));

    // A right click on the background opens it there.
    DialogWatcher watcher([](HWND) { EndMenu(); }, "#32768");
    // A point in client coordinates, turned into screen ones because WM_CONTEXTMENU carries screen
    // coordinates.
    POINT at{700, 600};
    ClientToScreen(window.form.window(), &at);
    SendMessageW(window.form.window(), WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(window.form.window()), MAKELPARAM(at.x, at.y));
    pump(window.form);
    // The watcher saw the menu window exactly once. Its callback ends the menu, so the pump can
    // return.
    EXPECT_EQ(watcher.seen.size(), 1u);
}

// Returns "(no clipboard)" when the clipboard cannot be opened and an empty string when it holds
// no Unicode text, so a failed open is not mistaken for an empty clipboard.
std::string clipboard_text(HWND owner) {
    std::string text;
    if (!OpenClipboard(owner))
        return "(no clipboard)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = narrow(static_cast<const wchar_t*>(GlobalLock(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Puts a CR before each LF, so "a\nb" becomes "a\r\nb". A text that already holds CR LF would get
// a second CR.
std::string with_crlf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Ctrl+Shift+C, through the message loop's shortcuts: the walk as text,
// with CR LF line ends; nothing before the first Reset.
TEST(Win32Actions, CopyTheWalkPutsTheWalkOnTheClipboard) {
    Window window;
    // Empties the clipboard first, so a text left from an earlier run cannot pass for the copy.
    OpenClipboard(window.form.window());
    EmptyClipboard();
    CloseClipboard();
    SetFocus(window.form.control("Resetbtn"));
    window.press('C', {VK_CONTROL, VK_SHIFT});
    // Before any Reset, the shortcut leaves the clipboard empty.
    EXPECT_EQ(clipboard_text(window.form.window()), "");

    window.click("Resetbtn");
    window.press('C', {VK_CONTROL, VK_SHIFT});
    const std::string copied = clipboard_text(window.form.window());
    EXPECT_EQ(copied, with_crlf(window.form.presenter().walk_text().value()));
    EXPECT_TRUE(copied.starts_with("year\tpremium\t")) << copied;
    EXPECT_NE(copied.find("\r\n5\t£1000\t"), std::string::npos) << copied;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Ctrl+S: the system's save dialog, the path typed into it, and the report
// written there.
TEST(Win32Actions, SaveReportAsksForAPathAndWritesTheReport) {
    Window window;
    window.click("Resetbtn");
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("unitfund report " + std::to_string(GetCurrentProcessId()) + ".html");
    // Removes any file left from an earlier run, so the read below sees only what this save wrote.
    // The process id in the name keeps runs that go at once apart.
    std::filesystem::remove(path);
    DialogWatcher watcher([&path](HWND dialog) {
        // The file name box of the save dialog (cmb13, or edt1 in an older one).
        HWND name = GetDlgItem(dialog, 0x47c);
        if (name == nullptr)
            name = GetDlgItem(dialog, 0x480);
        SetWindowTextW(name, path.wstring().c_str());
        // Posts OK rather than sending it, so the callback returns before the dialog acts on it.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    SetFocus(window.form.control("premiumbtn"));
    window.press('S', {VK_CONTROL});
    // Stops here if no dialog appeared, since there would be no file to read.
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].title, "Save report");
    EXPECT_EQ(read_file(path), window.form.presenter().report_page().value());
    // Removes the report, so the test leaves no file in the temporary directory.
    std::filesystem::remove(path);
}

} // namespace
} // namespace unitfund::win32
