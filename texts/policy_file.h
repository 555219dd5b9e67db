#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/assumptions.h"
#include "model/basis.h"
#include "model/number_settings.h"

namespace unitfund {

// A policy file: the thirteen boxes and the basis beyond them, in TOML, every
// number a string in the "." form that the boxes' grammar reads with the
// default settings, so that one file gives the same policy in every locale.
//
//   [assumptions]            # the table tool's option names; absent: the default text
//   premiums = "1000"
//   allocation1 = "0.75"
//   term = "4"
//   [basis]
//   allocations = ["0.75", "1.05"]    # by policy year, the last repeating
//   expenses = ["150", "75", "25"]    # by policy year, the last repeating
//   withdrawals = ["0.03", "0.03"]    # by policy year, none beyond the list
//   surrender-penalty = "50"          # or surrender-charge = "0.02", a rate
//   death-benefit = "greater"         # or "sum-plus-fund"
//   [mortality]
//   all-ages = "0.01"                 # or standard = "ultimate"
//   60 = "0.03"                       # attained age = rate, over the base
//   table = """                       # or the ages as a CSV text, age,q
//   age,q
//   40,0.001
//   """
//
// Every table and key is optional; an empty file is the design's policy.

inline constexpr std::string_view policy_file_extension = ".unitfund";
inline constexpr std::string_view policy_file_mime_type = "application/x-unitfund+toml";
// A file's name filter for open and save dialogs: "Policy files (*.unitfund)".
inline constexpr std::string_view policy_file_filter = "Policy files (*.unitfund)";
// Larger files are refused unread.
inline constexpr std::size_t policy_file_max_bytes = 1024 * 1024;
// The deepest a policy file nests: a table, its key and a list's item
// ([basis] expenses = ["150"]). Deeper keys, headers, lists or inline tables
// are refused before the TOML reader sees them: it builds and frees a level
// by recursion, and 20,000 levels overflow the stack.
inline constexpr std::size_t policy_file_max_depth = 3;

// What a policy file holds, as texts in the locale's form: the boxes' texts
// as the user would type them (0.75 -> "0,75" where "," is the decimal
// separator), and the basis texts likewise, for the Basis window. Converted
// by getdata/Policy::reset and read_basis with the same settings, they give
// the file's values to the bit.
struct PolicyTexts {
    AssumptionTexts boxes;
    BasisTexts basis;
    friend bool operator==(const PolicyTexts&, const PolicyTexts&) = default;
};

// Why a file could not be read (or a policy not written): a sentence of its
// own, with the place in the file where there is one (lines and columns
// from 1, as the TOML reader gives them).
struct PolicyFileError {
    std::string message; // "unknown key \"premium\" in [assumptions]; did you mean \"premiums\"?"
    std::optional<std::size_t> line;
    std::optional<std::size_t> column;

    // The message with its place before it: "line 3, column 1: unknown key
    // ...", "line 4: ...", or the message alone.
    std::string text() const;
    friend bool operator==(const PolicyFileError&, const PolicyFileError&) = default;
};

using PolicyFileRead = std::variant<PolicyTexts, PolicyFileError>;

// Reads a policy file's bytes. Refused, each with a PolicyFileError: more
// than policy_file_max_bytes; bytes that are not UTF-8 (with the line and
// column of the first bad one); TOML the library cannot parse (its message,
// line and column); an unknown table or key (named, with the nearest known
// one when one is near); a value that is not a string (or, for the lists,
// not an array of strings); a text the box or basis item would refuse (the
// box's own message after the key: "[assumptions] premiums: \"1,000\" is an
// invalid float"); a mortality table with an age missing or given twice.
// `settings` says only how the texts are written back (its decimal
// separator); the file itself is read in the "." form. An [exercise] table
// must be a table, but what it holds is for the exercise file's reader
// (exercise_file.h), which reads the policy with it.
PolicyFileRead read_policy_file(std::string_view file_bytes, const NumberSettings& settings);

// Reads the file at `path` (UTF-8) as read_policy_file does; a file that
// cannot be opened or read gives "cannot read \"PATH\": REASON". A path
// that names no regular file is refused unopened, so that a named pipe
// cannot hold the window waiting: "\"PATH\" is a named pipe, not a policy
// file" (or a directory, a socket, a device).
PolicyFileRead open_policy_file(const std::string& path, const NumberSettings& settings);

// The file's text for the boxes' texts and the basis texts as typed in the
// locale (`settings`): every box and basis text is first read as Reset and
// read_basis would, and the first one refused is the error ("Premiums:
// \"abc\" is an invalid float"); otherwise each is written in the "." form.
// A box holding its default text is written all the same, so the file says
// everything. read_policy_file of the result gives texts that read as the
// same values, to the bit.
std::variant<std::string, PolicyFileError> write_policy_file(const PolicyTexts& texts,
                                                             const NumberSettings& settings);

} // namespace unitfund
