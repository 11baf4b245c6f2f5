#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// An address as a page writes it (relative or absolute, with spaces and characters outside ASCII) made one
// an HTTP client accepts, as a browser makes it: what an address may not hold is percent-encoded, the path
// and fragment as UTF-8 and the query in `queryCharset`, the character set of the page it is written in
// (UTF-8 when empty or unknown), where a character that set cannot hold goes as "&#N;". An escape already
// written ("%20") is kept.
std::string percentEncodedAddress(std::string_view reference, std::string_view queryCharset = {});

// `text` with each "%XX" escape made the byte it stands for.
std::string percentDecoded(std::string_view text);

// `reference`, percent-encoded as above, resolved against the absolute address `base` as a browser resolves
// a page's links: an empty reference is the base without its fragment, a fragment alone replaces the base's
// fragment, and a reference with a scheme of its own stands alone. Nothing when `base` is no absolute
// address libcurl reads and the reference needs one.
std::optional<std::string> resolvedAddress(std::string_view base, std::string_view reference,
                                           std::string_view queryCharset = {});

}  // namespace net
