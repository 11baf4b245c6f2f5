#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// How many columns and rows a table cell spans.
struct WebPageCellSpans {
    std::size_t columns = 1;
    std::size_t rows = 1;
    bool operator==(const WebPageCellSpans&) const = default;
};

// A cell's spans as HTML parsers read its "colspan" and "rowspan" (a number after any white space and a
// "+"; 1 when there is none), clamped as they clamp them: a cell spans 1 to kMaxColumnSpan columns and 0
// (to its group's end) to kMaxRowSpan rows. `attributes` is the start tag from just past its name.
inline constexpr std::size_t kMaxColumnSpan = 1000;
inline constexpr std::size_t kMaxRowSpan = 65534;
WebPageCellSpans webPageCellSpans(std::string_view attributes);

// The start tag of a cell named `name` with the attributes it was written with, its spans as `spans` say.
std::string webPageCellTag(std::string_view name, std::string_view attributes, const WebPageCellSpans& spans);

// The grids of the tables a page opens, as the layout engine builds them (one cell for every column of every
// row, where a cell spanning many stands in many), kept within a number of grid cells for the whole page: a
// few bytes of markup may otherwise ask for thousands of millions. A table's grid is counted as its rows (or
// as far as a cell spans down, when further) times its widest row (its cells' columns and those of cells
// spanning down from rows above).
class WebPageTableGrids {
  public:
    explicit WebPageTableGrids(std::size_t maxCells) : maxCells_(maxCells) {}

    // A table opened as the element at `depth` of those open.
    void openTable(std::size_t depth);
    // The tables whose element is no longer open once `openCount` elements are.
    void closeTables(std::size_t openCount);
    // How many tables are open, one inside another.
    std::size_t nesting() const { return open_.size(); }
    // Whether a row may open in the innermost table: false when the grid would outgrow the bounds.
    bool openRow();
    // The spans a cell asking for `asked` opens with in the innermost table, narrowed to one column and one row
    // when its own would outgrow the bounds; nothing when even that would, and the cell is not opened.
    std::optional<WebPageCellSpans> openCell(const WebPageCellSpans& asked);

  private:
    struct Grid {
        std::size_t depth = 0;
        std::size_t rows = 0;
        // How far down its cells reach, in rows.
        std::size_t reach = 0;
        std::size_t widest = 0;
        std::size_t rowColumns = 0;
        // Columns that cells spanning down add to the rows from a given one on (negative where they end).
        std::map<std::size_t, long long> spanningFrom;
        long long spanning = 0;

        std::size_t cells() const;
        std::size_t carried() const;
        static std::size_t cellsWith(std::size_t rowCount, std::size_t reachDown, std::size_t width);
    };

    // Whether the page's grids stay within the bounds with the innermost one counting `innermostCells`.
    bool fits(std::size_t innermostCells) const;

    std::size_t maxCells_;
    std::size_t closedCells_ = 0;
    std::vector<Grid> open_;
};

}  // namespace ui
