#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <memory>

// The element headers need the library's main header before them.
#include <litehtml/litehtml.h>

#include <litehtml/html_tag.h>

#include "platform/ui/WebPageTableBoxes.h"

namespace ui {

// A page's root element (<html>), which sees the page's styles known before the layout engine builds on them:
// each time they are read, it keeps the boxes the engine then makes for the page's table parts within
// `limits` (see boundWebPageTableBoxes).
class WebPageRoot final : public litehtml::html_tag {
  public:
    WebPageRoot(const std::shared_ptr<litehtml::document>& document, const WebPageTableBoxLimits& limits)
        : litehtml::html_tag(document), limits_(limits) {}

    void parse_styles(bool is_reparse) override;

    // What the last bound left the engine to do.
    const WebPageTableBoxWork& tableBoxWork() const { return tableBoxWork_; }

  private:
    WebPageTableBoxLimits limits_;
    WebPageTableBoxWork tableBoxWork_;
};

}  // namespace ui
