#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// How far into a page a browser looks for the markup's own character set.
inline constexpr std::size_t kWebPageCharsetScanBytes = 1024;

// The character set a page's markup names for itself in its first kWebPageCharsetScanBytes bytes, as a
// browser's prescan finds it: <meta charset="..."> or <meta http-equiv="Content-Type" content="...;
// charset=...">, outside comments. Nothing when it names none.
std::optional<std::string> webPageMarkupCharset(std::string_view bytes);

// A page's markup as UTF-8 text, with the character set it was read in: what its forms and queries go out in.
struct WebPageMarkup {
    std::string text;
    // The name ICU writes the set by; empty for UTF-8.
    std::string charset;
};

// A page's bytes as the text its markup is: read in `declaredCharset` (what its reply's Content-Type, or
// whoever handed the bytes, says) when it is not empty, else in the set the markup names for itself, else as
// UTF-8. "gb2312" and "gbk" are read as GB18030, which holds both, as browsers read them; bytes not of the
// set show as U+FFFD.
WebPageMarkup webPageMarkup(std::string_view bytes, std::string_view declaredCharset = {});

}  // namespace ui
