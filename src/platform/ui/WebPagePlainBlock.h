#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <litehtml/element.h>

namespace ui {

// Lays `element` out as a plain block from now on, its text kept: no table part, float or inline block, so
// the engine neither gives it boxes of its own nor lays what it holds out again. Its own style wins over the
// page's style sheets and is read again whenever the page's styles are; its own styles are read again at
// once, without those of what it holds (what a box holds inherits neither its display nor its float).
void makeWebPagePlainBlock(litehtml::element& element);

}  // namespace ui
