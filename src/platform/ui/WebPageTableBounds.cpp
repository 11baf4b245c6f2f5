/*
 * Reads and rewrites the spans in cell tags, and keeps a running count of the grid cells that a
 * page's tables take. Open tables form a stack whose last entry receives new rows and cells, while
 * closed ones leave only their count behind. Each row or cell is first tried against the page's
 * total, and the grid changes only if it fits. Calls must follow the order of the markup, since a
 * row's width builds up cell by cell and is settled when the next row opens.
 */
#include "platform/ui/WebPageTableBounds.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/WebPageMarkupAttributes.h"
#include "platform/ui/WebPageMarkupBounds.h"
#include "platform/ui/WebPageWorkCount.h"

namespace ui {
namespace {

// HTML's rules for parsing a non-negative integer: nothing when the text starts with no digit, a number too
// large to hold read as the largest.
std::optional<std::size_t> tableBoundsNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isMarkupSpace(text[at])) {
        ++at;
    }
    if (at < text.size() && text[at] == '+') {
        ++at;
    }
    // The cast matters: std::isdigit is undefined for negative char values.
    if (at >= text.size() || std::isdigit(static_cast<unsigned char>(text[at])) == 0) {
        return std::nullopt;
    }
    static constexpr std::size_t kLargest = 1'000'000'000;
    std::size_t number = 0;
    // Reading stops at the first character that is no digit, so "12px" gives 12.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        number = std::min(kLargest, number * 10 + static_cast<std::size_t>(text[at] - '0'));
    }
    return number;
}

}  // namespace

WebPageCellSpans webPageCellSpans(std::string_view attributes) {
    WebPageCellSpans spans;
    bool columnsSeen = false;
    bool rowsSeen = false;
    MarkupAttributes reader(attributes, 0);
    // The first of each name counts, as HTML keeps the first of repeated attributes.
    while (const auto attribute = reader.next()) {
        const auto& [name, value] = *attribute;
        // The flag is set even when the value holds no number, so a bad first "colspan" gives 1
        // and a later one is still ignored.
        if (name == "colspan" && !std::exchange(columnsSeen, true)) {
            // A "colspan" of 0 becomes 1 and 5000 becomes 1000, whereas a "rowspan" of 0 is kept
            // below.
            spans.columns = std::clamp<std::size_t>(tableBoundsNumber(value).value_or(1), 1, kMaxColumnSpan);
        } else if (name == "rowspan" && !std::exchange(rowsSeen, true)) {
            spans.rows = std::min(tableBoundsNumber(value).value_or(1), kMaxRowSpan);
        }
    }
    return spans;
}

std::string webPageCellTag(std::string_view name, std::string_view attributes, const WebPageCellSpans& spans) {
    std::string tag = "<" + std::string(name);
    MarkupAttributes reader(attributes, 0);
    while (const auto attribute = reader.next()) {
        const auto& [attributeName, value] = *attribute;
        // The old spans are dropped because a parser keeps the first of repeated attributes, which
        // would override those appended at the end.
        if (attributeName == "colspan" || attributeName == "rowspan") {
            continue;
        }
        tag += ' ' + attributeName + "=\"";
        for (const char c : value) {
            // Values are written between double quotes, so one inside a value would end it early.
            tag += c == '"' ? std::string("&quot;") : std::string(1, c);
        }
        tag += '"';
    }
    tag += " colspan=\"" + std::to_string(spans.columns) + "\" rowspan=\"" + std::to_string(spans.rows) + "\">";
    return tag;
}

std::size_t WebPageTableGrids::Grid::cells() const {
    // The current row is not in `widest` until the next one opens, so it is measured here as well.
    return cellsWith(rows, reach, std::max(widest, rowColumns + carried()));
}

std::size_t WebPageTableGrids::Grid::carried() const {
    // Converted as it is, a negative sum would become a huge width.
    return static_cast<std::size_t>(std::max(0LL, spanning));
}

std::size_t WebPageTableGrids::Grid::cellsWith(std::size_t rowCount, std::size_t reachDown,
                                               std::size_t width) {
    return webPageWorkProduct(std::max({rowCount, reachDown, std::size_t{1}}), width);
}

bool WebPageTableGrids::fits(std::size_t innermostCells) const {
    // Every term is capped at the maximum and the loop stops once the total passes it, which keeps
    // the sum small. The innermost table is left out, as the caller passes its count.
    std::size_t total = std::min(closedCells_, maxCells_);
    for (std::size_t index = 0; index + 1 < open_.size() && total <= maxCells_; ++index) {
        total += std::min(open_[index].cells(), maxCells_);
    }
    // The total is compared first so that the subtraction cannot wrap below zero.
    return total <= maxCells_ && innermostCells <= maxCells_ - total;
}

void WebPageTableGrids::openTable(std::size_t depth) {
    open_.push_back(Grid{depth});
}

void WebPageTableGrids::closeTables(std::size_t openCount) {
    // Depths count from zero: a table at depth 3 stays while four elements are open and closes at
    // three.
    while (!open_.empty() && open_.back().depth >= openCount) {
        // A closed table's cells still count, so closing tables frees no room for later ones.
        closedCells_ = std::min(closedCells_ + std::min(open_.back().cells(), maxCells_), maxCells_);
        open_.pop_back();
    }
}

bool WebPageTableGrids::openRow() {
    if (open_.empty()) {
        return true;
    }
    Grid& grid = open_.back();
    // `rows` before the increment is the new row's index from zero, the key under which openCell
    // files changes in spanning columns.
    const auto starting = grid.spanningFrom.find(grid.rows);
    const long long spanningNext = grid.spanning + (starting == grid.spanningFrom.end() ? 0 : starting->second);
    // The finished row is measured with the old `spanning`, so this must come before the new value
    // is stored.
    const std::size_t widestNext = std::max(grid.widest, grid.rowColumns + grid.carried());
    const auto carriedNext = static_cast<std::size_t>(std::max(0LL, spanningNext));
    if (!fits(Grid::cellsWith(grid.rows + 1, grid.reach, std::max(widestNext, carriedNext)))) {
        return false;
    }
    if (starting != grid.spanningFrom.end()) {
        grid.spanningFrom.erase(starting);
    }
    grid.spanning = spanningNext;
    grid.widest = widestNext;
    grid.rowColumns = 0;
    ++grid.rows;
    return true;
}

std::optional<WebPageCellSpans> WebPageTableGrids::openCell(const WebPageCellSpans& asked) {
    if (open_.empty()) {
        return asked;
    }
    Grid& grid = open_.back();
    // A cell before any row opens one, as the engine does.
    const std::size_t rows = std::max<std::size_t>(grid.rows, 1);
    const std::size_t row = rows - 1;
    // The spans asked for are tried first, then a single column and row.
    for (const WebPageCellSpans spans : {asked, WebPageCellSpans{}}) {
        const std::size_t down = std::max<std::size_t>(spans.rows, 1);
        const std::size_t reach = std::max(grid.reach, row + down);
        const std::size_t columns = grid.rowColumns + spans.columns;
        if (!fits(Grid::cellsWith(rows, reach, std::max(grid.widest, columns + grid.carried())))) {
            continue;
        }
        grid.rows = rows;
        grid.reach = reach;
        grid.rowColumns = columns;
        // A cell 2 columns wide and 3 rows down in row 0 files +2 at row 1 and -2 at row 3, so
        // rows 1 and 2 each carry 2 columns.
        if (down > 1) {
            grid.spanningFrom[row + 1] += static_cast<long long>(spans.columns);
            grid.spanningFrom[row + down] -= static_cast<long long>(spans.columns);
        }
        return spans;
    }
    return std::nullopt;
}

}  // namespace ui
