#include "platform/ui/WebPageLayoutBounds.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/WebPagePlainBlock.h"
#include "platform/ui/WebPageWorkCount.h"

namespace ui {
namespace {

// What laying out one box costs, in boxes at the top of the page: the engine looks for floats, widths and
// inherited styles up through every box around it, so a box deep in the page costs more (measured in the
// release build: a box 250 boxes deep some eight times one at the top).
std::size_t layoutBoundsBoxCost(std::size_t depth) {
    static constexpr std::size_t kLayoutBoundsDepthPerBox = 32;
    return 1 + depth / kLayoutBoundsDepthPerBox;
}

// Raw pointers: the page's tree owns every element while its boxes are weighed, and there may be a million.
struct LayoutBoundsBox {
    litehtml::element* element;
    // Where the box around it lies among the page's boxes (itself for the root).
    std::size_t parent = 0;
    std::size_t depth = 0;
    std::size_t cost = 1;
    std::size_t repeats = 1;
    // The cost of laying out once the boxes it holds that hold nothing themselves (its words, mostly).
    std::size_t leaves = 0;
    // The cost of laying out once every box it holds (itself not included).
    std::size_t inside = 0;
};

// The boxes under `root` (itself included) that hold others, in tree order, each after the box around it. A box
// that holds nothing lays out once whatever it is, so it only counts in the cost of the box around it: a page's
// words are most of its boxes.
std::vector<LayoutBoundsBox> layoutBoundsBoxes(litehtml::element& root) {
    std::vector<LayoutBoundsBox> boxes;
    std::vector<std::pair<litehtml::element*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [element, parent] = pending.back();
        pending.pop_back();
        const std::size_t index = boxes.size();
        const std::size_t depth = index == 0 ? 0 : boxes[parent].depth + 1;
        boxes.push_back({element, parent, depth, layoutBoundsBoxCost(depth), WebPageLayoutWork::repeats(*element)});
        const std::size_t leafCost = layoutBoundsBoxCost(depth + 1);
        for (std::size_t child = element->get_children_count(); child-- > 0;) {
            litehtml::element* const held = element->get_child(static_cast<int>(child)).get();
            if (held->get_children_count() == 0) {
                boxes.back().leaves = webPageWorkSum(boxes.back().leaves, leafCost);
            } else {
                pending.emplace_back(held, index);
            }
        }
        boxes.back().inside = boxes.back().leaves;
    }
    for (std::size_t index = boxes.size(); index-- > 1;) {
        auto& parent = boxes[boxes[index].parent];
        parent.inside = webPageWorkSum(parent.inside, webPageWorkSum(boxes[index].inside, boxes[index].cost));
    }
    return boxes;
}

}  // namespace

std::size_t WebPageLayoutWork::repeats(const litehtml::element& element) {
    const litehtml::style_display display = element.get_display();
    if (display == litehtml::display_table || display == litehtml::display_inline_table) {
        return 3;
    }
    if (display == litehtml::display_inline_block || element.get_float() != litehtml::float_none) {
        return 2;
    }
    return 1;
}

std::size_t WebPageLayoutWork::of(const litehtml::element::ptr& root) {
    if (!root) {
        return 0;
    }
    const std::vector<LayoutBoundsBox> boxes = layoutBoundsBoxes(*root);
    // What laying out what each box holds costs, repeats and all, gathered from the innermost out.
    std::vector<std::size_t> inside;
    inside.reserve(boxes.size());
    for (const auto& box : boxes) {
        inside.push_back(box.leaves);
    }
    for (std::size_t index = boxes.size(); index-- > 0;) {
        const std::size_t work =
            webPageWorkSum(boxes[index].cost, webPageWorkProduct(boxes[index].repeats, inside[index]));
        if (index == 0) {
            return work;
        }
        inside[boxes[index].parent] = webPageWorkSum(inside[boxes[index].parent], work);
    }
    return 0;
}

bool boundWebPageLayout(const litehtml::element::ptr& root, std::size_t maxBoxLayouts) {
    if (!root) {
        return false;
    }
    const std::vector<LayoutBoundsBox> boxes = layoutBoundsBoxes(*root);
    // The cost of one layout as decided so far, each box not yet reached counted as laid out once.
    std::size_t work = webPageWorkSum(boxes.front().cost, boxes.front().inside);
    // How many times one layout lays each box out, and what it holds.
    std::vector<std::size_t> layouts(boxes.size(), 1);
    std::vector<std::size_t> innerLayouts(boxes.size(), 1);
    bool madePlain = false;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        const auto& box = boxes[index];
        if (index > 0) {
            layouts[index] = innerLayouts[box.parent];
        }
        innerLayouts[index] = layouts[index];
        const std::size_t repeats = box.repeats;
        if (repeats == 1) {
            continue;
        }
        const std::size_t more =
            webPageWorkProduct(webPageWorkProduct(repeats - 1, layouts[index]), box.inside);
        if (webPageWorkSum(work, more) <= maxBoxLayouts) {
            work += more;
            innerLayouts[index] = webPageWorkProduct(layouts[index], repeats);
            continue;
        }
        makeWebPagePlainBlock(*box.element);
        madePlain = true;
    }
    return madePlain;
}

}  // namespace ui
