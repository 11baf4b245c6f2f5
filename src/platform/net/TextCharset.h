#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// What a reading does with bytes that are not text of the character set it reads them in.
enum class InvalidCharsetBytes {
    Fail,     // the reading gives nothing, as a malformed reply fails its parse
    Replace,  // each becomes U+FFFD, as a browser shows a page
};

// `bytes` read as text of `charset` (any name or alias ICU knows: "GBK", "gb2312", "Big5", "UTF-8"), as
// UTF-8. Text already in UTF-8, or in a set ICU does not know, is given back as it is. Nothing when
// `invalid` is Fail and the bytes are not text of the set.
std::optional<std::string> utf8FromCharset(std::string_view bytes, std::string_view charset,
                                           InvalidCharsetBytes invalid = InvalidCharsetBytes::Fail);

// UTF-8 `text` as bytes of `charset` (any name or alias ICU knows), as a browser sends a page's form fields
// and queries in the page's own set: a character the set cannot hold goes as its HTML reference "&#N;".
// Text for UTF-8, or for a set ICU does not know, is given back as it is.
std::string charsetFromUtf8(std::string_view text, std::string_view charset);

// The "charset" parameter of a Content-Type field, without quotes; nothing when it names none.
std::optional<std::string> charsetOfContentType(std::string_view contentType);

}  // namespace net
