#pragma once

#include <cstddef>

#include <litehtml/element.h>

namespace ui {

// The work one layout of a page asks of the layout engine, as boxes laid out: the engine lays a table's
// content out three times for each time it lays the table out (at its narrowest, at its widest, at the width it
// gets) and a float's or inline block's twice (to shrink it to its content), so each such box around another
// multiplies what lies inside it, whether markup or a style sheet made it so.
class WebPageLayoutWork {
  public:
    // How many times a box of `element`'s kind lays out what it holds each time it is laid out itself.
    static std::size_t repeats(const litehtml::element& element);
    // The boxes one layout of the tree under `root` lays out, counting each time one is laid out again.
    static std::size_t of(const litehtml::element::ptr& root);
};

// Keeps one layout of the tree under `root` within `maxBoxLayouts` boxes laid out (see WebPageLayoutWork), as
// the markup is kept within its bounds before: a few kilobytes of floats or tables nested in one another would
// otherwise hold the app for minutes. Boxes are taken in tree order; one whose repeated layout of what it holds
// would take the page past the bound is laid out as a plain block instead (no float, no table, no inline block),
// its content shown once. Its styles are computed again, so this is called after every (re)computation of the
// page's styles. Whether any box was made a plain block.
bool boundWebPageLayout(const litehtml::element::ptr& root, std::size_t maxBoxLayouts);

}  // namespace ui
