#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// Whether `c` is white space as HTML's tokenizer counts it between a tag's name and attributes.
bool isMarkupSpace(char c);

struct WebPageMarkupLimits {
    std::size_t maxBytes;
    std::size_t maxDepth;
    std::size_t maxElements;
};

// A stranger's markup cut down to what the layout engine lays out in moments, as browsers bound theirs: the
// layout's time and memory grow with the square of the nesting depth, and with the number of elements. The
// document is cut past `maxBytes` (never inside a UTF-8 character); an element that would open deeper than
// `maxDepth`, or after `maxElements` others, is not opened: its tags are left out and its content stays in
// the deepest element open, so no text is lost. An end tag that closes nothing open is left out. Comments,
// doctype and the raw text of scripts, styles and titles pass untouched; void elements and self-closed tags
// open nothing. The depth is counted from the markup's own tags, honouring the implied end tags of repeated
// paragraphs, list items, options and table cells; the engine adds a few levels of its own (html, body).
std::string boundedWebPageMarkup(std::string_view html, const WebPageMarkupLimits& limits);

}  // namespace ui
