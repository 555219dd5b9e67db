/*
 * Writes the text into a new, uniquely named file beside the target, flushes it to disk and then
 * moves it over the target, so the target holds either its old text or the whole new one. On any
 * failure the new file is deleted and the system's own message for the error comes back, turned
 * into UTF-8 by reason. Nothing comes back on success.
 */
#include "report/replace_file.h"

#include <algorithm>
#include <random>
#include <string>

#include "texts/wide_text.h"
#include "texts/windows_api.h"

namespace unitfund {

namespace {

// The system's own sentence for the error, in UTF-8, without its line end.
std::string reason(DWORD error) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text itself and stores its
    // address through the cast pointer, which is why LocalFree follows. On failure the length is
    // 0, so the message is empty and "write error" is returned.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", length);
    LocalFree(text);
    // Strips the trailing line end, full stop and spaces: "Access is denied.\r\n" becomes "Access
    // is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty())
        return "write error";
    return narrow(message);
}

// A name beside the file that nothing else uses: "report.html.123456789.tmp".
// A name near the longest a folder takes (255 UTF-16 units) keeps only as
// much of its start as fits, cut between two characters.
std::wstring sibling_name(const std::wstring& target, unsigned number) {
    const std::size_t slash = target.find_last_of(L"\\/:");
    const std::size_t base = slash == std::wstring::npos ? 0 : slash + 1;
    const std::wstring suffix = L"." + std::to_wstring(number) + L".tmp";
    std::wstring name = target.substr(base);
    // With number 123456789 the suffix ".123456789.tmp" is 14 units long, leaving 241 for the
    // name.
    const std::size_t room = 255 - suffix.size();
    if (name.size() > room) {
        std::size_t cut = room;
        // A cut that lands on a low surrogate steps back one place, so the resize drops the whole
        // surrogate pair rather than half of it.
        if (cut > 0 && name[cut] >= 0xDC00 && name[cut] <= 0xDFFF)
            --cut;
        name.resize(cut);
    }
    return target.substr(0, base) + name + suffix;
}

} // namespace

void ignore_file_size_signal() {}

std::optional<std::string> replace_file(const std::string& path, std::string_view content) {
    const std::wstring target = widen(path);
    std::random_device seed;
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // Up to 100 random names are tried. CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name,
    // and any other error ends the save at once.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = sibling_name(target, seed());
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return reason(GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return reason(ERROR_FILE_EXISTS);

    bool written = true;
    DWORD error = 0;
    while (written && !content.empty()) {
        // WriteFile takes a DWORD count, so the text goes in pieces of at most 1 GiB. A shorter
        // write only removes the bytes actually done.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
        DWORD done = 0;
        written = WriteFile(file, content.data(), chunk, &done, nullptr) != 0;
        if (!written)
            error = GetLastError();
        content.remove_prefix(done);
    }
    // The data must reach the disk before the target's name points to it.
    if (written && !FlushFileBuffers(file)) {
        written = false;
        error = GetLastError();
    }
    CloseHandle(file);
    if (!written || !MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // A failed write already holds its own error; otherwise the error comes from the move.
        if (written)
            error = GetLastError();
        DeleteFileW(temporary.c_str());
        return reason(error);
    }
    return std::nullopt;
}

} // namespace unitfund
