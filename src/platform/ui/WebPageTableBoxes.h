#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <cstddef>

#include <litehtml/element.h>

namespace ui {

// What bounding a page's table boxes (see boundWebPageTableBoxes) left the engine to do.
struct WebPageTableBoxWork {
    // The work the table parts kept and those made plain ask (see boundWebPageTableBoxes).
    std::size_t work = 0;
    // The table parts made plain blocks.
    std::size_t madePlain = 0;
};

struct WebPageTableBoxLimits {
    // The work the page's table parts may ask, in boxes moved.
    std::size_t maxWork;
    // How deep tables may nest, those the engine makes around table parts counted with the page's own.
    std::size_t maxNesting;
};

// Once a page's styles are known, the layout engine gives each of its table parts the boxes around and inside
// it that the page did not write, as CSS requires: a cell whose parent is no row gets a row, a row group and
// a table around it, and a table, row group or row a box around each run of what it holds that is not the
// part it should hold. It makes a box around another by moving the boxes beside it in their parent's list one
// by one, and a new box reads its inherited styles up through every box around it, so parts a style sheet
// makes out of other elements can ask the square of what their parents hold: a 100 KB page of one style-made
// table holding its words would hold the app for seconds. (A table the markup writes comes whole from the
// parser and asks next to nothing.)
//
// Called once the styles of the tree under `root` are known and before the engine makes those boxes: the
// work each table part asks (boxes moved, a new box counting as many as reading its styles takes) is weighed
// in tree order, and a part is laid out as a plain block instead, its text kept, when its work would take the
// page past `maxWork` (unless making it plain would ask more of the part around it than keeping it) or when
// it would stand in a table nested deeper than `maxNesting`. The root, which has no box around it to hold a
// table part, is never one.
WebPageTableBoxWork boundWebPageTableBoxes(litehtml::element& root, const WebPageTableBoxLimits& limits);

}  // namespace ui
