// What the policy file's reader and writer share with the exercise file's,
// which reads and writes the same document with a table of its own. Only
// texts/ includes this (it brings in toml++).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <toml++/toml.h>

#include "model/number_settings.h"
#include "texts/policy_file.h"

namespace unitfund::policy_document {

// A fault in the file (or in the texts to be written), thrown where it is
// found and caught where the reading or writing began.
struct FileFault {
    PolicyFileError error;
};

// Throws the fault, at its place in the file where it has one.
[[noreturn]] void fail(std::string message, const toml::source_region& where);
// "unknown key in [exercise] \"hint\"; the nearest known is \"title\"".
[[noreturn]] void unknown(std::string_view what, std::string_view name,
                          std::span<const std::string_view> known,
                          const toml::source_region& where);

// The table that an exercise file adds to the policy's own.
inline constexpr std::string_view exercise_table = "exercise";

// Why the file's bytes are refused before they are read: larger than
// policy_file_max_bytes, or not UTF-8; nothing when they may be read.
std::optional<PolicyFileError> refused(std::string_view bytes);
// The file's bytes, up to one beyond the limit, or why it cannot be read.
std::variant<std::string, PolicyFileError> file_bytes(const std::string& path);

// The policy of a document's bytes (throws FileFault). Its [exercise] table
// is handed to `read_exercise` where there is one; without one it is only
// known to be a table, the exercise file's to read.
PolicyTexts read_document(std::string_view bytes, const NumberSettings& settings,
                          const std::function<void(const toml::table&)>& read_exercise = {});

// A TOML basic string: quotation marks, backslashes and control characters
// escaped; everything else as it stands (the texts are UTF-8).
std::string toml_string(std::string_view text);
// The policy's document (throws FileFault where a text would not read).
std::string write_document(const PolicyTexts& texts, const NumberSettings& settings);

} // namespace unitfund::policy_document
