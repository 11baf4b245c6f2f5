#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace ui {

// Whether `c` is white space as HTML's tokenizer counts it between a tag's name and attributes.
bool isMarkupSpace(char c);

struct WebPageMarkupLimits {
    std::size_t maxBytes;
    std::size_t maxDepth;
    std::size_t maxElements;
    // How deep tables may nest: the layout engine lays a table's cells out again for each table around it.
    std::size_t maxTableNesting = std::numeric_limits<std::size_t>::max();
    // The grid cells of all the page's tables together (see WebPageTableGrids).
    std::size_t maxTableCells = std::numeric_limits<std::size_t>::max();
    // The steps matching the page's style sheets may take (see WebPageStyleBudget).
    std::size_t maxStyleSteps = std::numeric_limits<std::size_t>::max();
    // The words of the page's text, each white-space character counted as one (see WebPageWords).
    std::size_t maxWords = std::numeric_limits<std::size_t>::max();
};

// A stranger's markup cut down to what the layout engine lays out in moments, as browsers bound theirs: the
// layout's time and memory grow with the square of the nesting depth, and with the number of elements. The
// document is cut past `maxBytes` (never inside a UTF-8 character); an element that would open deeper than
// `maxDepth`, or after `maxElements` others, is not opened: its tags are left out and its content stays in
// the deepest element open, so no text is lost. An end tag that closes nothing open is left out. Comments,
// doctype and the raw text of scripts, styles and titles pass untouched; void elements and self-closed tags
// open nothing. The depth is counted from the markup's own tags, honouring the implied end tags of repeated
// paragraphs, list items, options and table cells; the engine adds a few levels of its own (html, body).
// A cell's column and row spans are clamped as HTML parsers clamp them, and a row or cell that would take the
// page's table grids past `maxTableCells` is not opened either (a cell first narrowed to one column and row),
// nor is a table inside `maxTableNesting` others.
// The engine makes a box of every word and every white-space character of the text, the raw text of scripts and
// styles included: text past `maxWords` of them is left out. An entity counts as the words it may make (itself,
// and the word it cuts in two), so the count never falls short of the engine's.
// The rules of the page's <style> elements are kept while matching them may take no more than
// `maxStyleSteps` for the bounded page's elements and depth.
std::string boundedWebPageMarkup(std::string_view html, const WebPageMarkupLimits& limits);

}  // namespace ui
