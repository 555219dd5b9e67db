#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace unitfund {

// A policy carried by a link: the policy file's bytes in the address's
// fragment, after "policy=", in base64url without padding (RFC 4648,
// section 5), so that a teacher can post an exercise as one address:
//   page.html#policy=W2Fzc3VtcHRpb25zXQ
inline constexpr std::string_view policy_link_key = "policy=";
// The name a policy from a link goes by in a message ("Cannot open the
// policy \"link\": ...").
inline constexpr std::string_view policy_link_name = "link";

// The fragment, without its "#", that carries the file's bytes.
std::string policy_link_fragment(std::string_view file_bytes);

// The address with the fragment carrying the file's bytes, in place of any
// fragment it had.
std::string policy_link(std::string_view address, std::string_view file_bytes);

// The longest fragment, "#" and padding included, that can carry a file of
// policy_file_max_bytes: a longer one is refused before it is read, as a
// larger file is.
std::size_t policy_link_max_length();

// Whether a fragment (with or without its "#") carries a policy at all.
bool carries_policy(std::string_view fragment);

// The file's bytes a fragment carries; none where the text after
// "policy=" is not base64url. Padding is allowed, and so is the standard
// alphabet's "+" and "/", which some programs put in a link they pass on.
std::optional<std::string> policy_link_bytes(std::string_view fragment);

} // namespace unitfund
