#pragma once

#include <string_view>

namespace ui {

// The browser's own style sheet, under every page's styles: which elements are blocks (a line break too: see
// WebPageLineBreak), list items, tables or hidden, the margins of paragraphs, headings and lists, heading
// sizes, bold and italic elements, and links in blue, underlined. The values are the HTML standard's
// suggested rendering, with the phone's browser's link colour and a body margin of 8 pixels.
std::string_view webPageStyleSheet();

}  // namespace ui
