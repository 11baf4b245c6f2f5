#include "platform/ui/WebPageTableBoxes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/WebPagePlainBlock.h"
#include "platform/ui/WebPageWorkCount.h"

namespace ui {
namespace {

// Moving a part's neighbours to put a box around it takes some nine times as long as moving one of the boxes
// a table holds out of its list; making a new box as long as moving some 30,000, and 2,500 more for each box
// around it whose styles it reads (measured in the release build).
constexpr std::size_t kTableBoxesNeighbourWeight = 9;
constexpr std::size_t kTableBoxesNewBoxWeight = 30'000;
constexpr std::size_t kTableBoxesNewBoxWeightPerDepth = 2'500;

// The work of making `count` boxes `depth` boxes deep.
std::size_t tableBoxesNewBoxes(std::size_t count, std::size_t depth) {
    return webPageWorkProduct(
        count,
        webPageWorkSum(kTableBoxesNewBoxWeight, webPageWorkProduct(kTableBoxesNewBoxWeightPerDepth, depth)));
}

enum class TablePart { None, Table, Group, Row, Cell };

TablePart tableBoxesPart(litehtml::style_display display) {
    switch (display) {
        case litehtml::display_table:
        case litehtml::display_inline_table:
            return TablePart::Table;
        case litehtml::display_table_row_group:
        case litehtml::display_table_header_group:
        case litehtml::display_table_footer_group:
            return TablePart::Group;
        case litehtml::display_table_row:
            return TablePart::Row;
        case litehtml::display_table_cell:
            return TablePart::Cell;
        default:
            return TablePart::None;
    }
}

// The part a part of kind `holder` should hold; None for a cell, which holds anything.
TablePart tableBoxesHeld(TablePart holder) {
    switch (holder) {
        case TablePart::Table:
            return TablePart::Group;
        case TablePart::Group:
            return TablePart::Row;
        case TablePart::Row:
            return TablePart::Cell;
        case TablePart::Cell:
        case TablePart::None:
            return TablePart::None;
    }
    return TablePart::None;
}

// How many boxes deep the engine puts what a part of kind `holder` holds that is not the part it should hold:
// a table's words go in a row group, a row and a cell.
std::size_t tableBoxesInside(TablePart holder) {
    std::size_t boxes = 0;
    for (TablePart held = tableBoxesHeld(holder); held != TablePart::None; held = tableBoxesHeld(held)) {
        ++boxes;
    }
    return boxes;
}

// The boxes the engine puts around a part in a parent that lacks the kind it needs.
struct TableBoxesAround {
    std::size_t boxes = 0;
    // Whether a table is one of them, the part then standing in a table of its own.
    bool table = false;
};

// The boxes around a part of kind `part` in a parent that shows as `parent`: a cell gets a row, the row a row
// group and the group a table, until one stands in a parent of the kind it needs. The engine asks for exactly
// that kind: a row in a header group gets a row group of its own.
TableBoxesAround tableBoxesAround(TablePart part, litehtml::style_display parent) {
    static constexpr std::array<std::pair<TablePart, litehtml::style_display>, 3> kNeeds{{
        {TablePart::Cell, litehtml::display_table_row},
        {TablePart::Row, litehtml::display_table_row_group},
        {TablePart::Group, litehtml::display_table},
    }};
    TableBoxesAround around;
    for (const auto& [needing, parentNeeded] : kNeeds) {
        if (around.boxes == 0 && part != needing) {
            continue;
        }
        if (parent == parentNeeded) {
            return around;
        }
        ++around.boxes;
    }
    around.table = around.boxes != 0;
    return around;
}

// Raw pointers: the page's tree owns every element while its parts are weighed, and there may be a million.
struct TableBoxesHolder {
    litehtml::element* element;
    // In boxes from the root, those the engine will add around kept parts above counted.
    std::size_t depth = 0;
    // The tables it stands in, itself included, whether the page wrote them or the engine will make them.
    std::size_t tables = 0;
};

class TableBoxesBound {
  public:
    TableBoxesBound(std::size_t maxWork, std::size_t maxNesting) : left_(maxWork), maxNesting_(maxNesting) {}

    WebPageTableBoxWork run(litehtml::element& root) {
        if (tableBoxesPart(root.get_display()) != TablePart::None) {
            makeWebPagePlainBlock(root);
            ++work_.madePlain;
        }
        std::vector<TableBoxesHolder> pending{{&root}};
        while (!pending.empty()) {
            const TableBoxesHolder holder = pending.back();
            pending.pop_back();
            weighChildren(holder, pending);
        }
        return work_;
    }

  private:
    // Decides every part `holder` holds, then leaves what each holds to be weighed in turn.
    void weighChildren(const TableBoxesHolder& holder, std::vector<TableBoxesHolder>& pending) {
        litehtml::element& parent = *holder.element;
        const std::size_t count = parent.get_children_count();
        const std::size_t firstPending = pending.size();
        // The engine puts the boxes it makes around a part around the run of parts that show alike there,
        // white space between them included.
        std::optional<litehtml::style_display> runShowing;
        TableBoxesAround runAround;
        for (std::size_t index = 0; index < count; ++index) {
            litehtml::element& child = *parent.get_child(static_cast<int>(index));
            TableBoxesHolder held{&child, holder.depth + 1, holder.tables};
            const litehtml::style_display showing = child.get_display();
            const TablePart part = tableBoxesPart(showing);
            if (part != TablePart::None) {
                const bool inRun = runShowing == showing;
                if (!inRun) {
                    runAround = tableBoxesAround(part, parent.get_display());
                }
                if (decide(child, part, holder, count, inRun ? TableBoxesAround{} : runAround)) {
                    held.depth += runAround.boxes + tableBoxesInside(part);
                    held.tables += runAround.table || part == TablePart::Table ? 1 : 0;
                }
            }
            if (!child.is_white_space()) {
                runShowing = child.get_display();
            }
            if (child.get_children_count() != 0) {
                pending.push_back(held);
            }
        }
        // Taken from the back: the first child first, so parts are decided in tree order.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstPending), pending.end());
    }

    // Whether the part `child` of `holder`, which holds `siblings` boxes, stays a part, given the boxes the
    // engine would put `around` it (none when it goes in those made around the part before it).
    bool decide(litehtml::element& child, TablePart part, const TableBoxesHolder& holder,
                std::size_t siblings, const TableBoxesAround& around) {
        const std::size_t depth = holder.depth + 1;
        const std::size_t own = webPageWorkSum(
            webPageWorkProduct(around.boxes,
                               webPageWorkSum(webPageWorkProduct(kTableBoxesNeighbourWeight, siblings),
                                              tableBoxesNewBoxes(1, depth))),
            insideWork(child, part, depth + around.boxes));
        // Made plain, a part its parent should hold is one the parent must put a box around.
        const TablePart holderPart = tableBoxesPart(holder.element->get_display());
        const std::size_t plainWork =
            part == tableBoxesHeld(holderPart)
                ? webPageWorkProduct(tableBoxesInside(holderPart),
                                     webPageWorkSum(siblings, tableBoxesNewBoxes(1, depth)))
                : 0;
        // Each table around another lays it out again, and the boxes made for each read their styles up
        // through every one around them.
        const bool tooDeep = (around.table || part == TablePart::Table) && holder.tables >= maxNesting_;
        const bool kept = !tooDeep && (own <= left_ || own <= plainWork);
        if (!kept) {
            makeWebPagePlainBlock(child);
            ++work_.madePlain;
        }
        const std::size_t work = kept ? own : plainWork;
        left_ -= std::min(left_, work);
        work_.work = webPageWorkSum(work_.work, work);
        return kept;
    }

    // The work of putting boxes around the runs of what the part `element` of kind `part`, `depth` boxes
    // deep, holds that is not the part it should hold: each box of a run is moved out of the list on its own,
    // and the box made for the run does as much again for each level inside.
    static std::size_t insideWork(const litehtml::element& element, TablePart part, std::size_t depth) {
        const TablePart held = tableBoxesHeld(part);
        if (held == TablePart::None) {
            return 0;
        }
        const std::size_t count = element.get_children_count();
        std::size_t strays = 0;
        std::size_t runs = 0;
        bool inRun = false;
        for (std::size_t index = 0; index < count; ++index) {
            // White space between parts stays where it is.
            const auto& child = *element.get_child(static_cast<int>(index));
            const bool stray = !child.is_white_space() && tableBoxesPart(child.get_display()) != held;
            strays += stray ? 1 : 0;
            runs += stray && !inRun ? 1 : 0;
            inRun = stray;
        }
        const std::size_t perLevel =
            webPageWorkSum(webPageWorkProduct(strays, count), tableBoxesNewBoxes(runs, depth));
        return webPageWorkSum(count, webPageWorkProduct(tableBoxesInside(part), perLevel));
    }

    std::size_t left_;
    std::size_t maxNesting_;
    WebPageTableBoxWork work_;
};

}  // namespace

WebPageTableBoxWork boundWebPageTableBoxes(litehtml::element& root, const WebPageTableBoxLimits& limits) {
    return TableBoxesBound(limits.maxWork, limits.maxNesting).run(root);
}

}  // namespace ui
