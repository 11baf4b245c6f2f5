#pragma once

// Internal to the web view: litehtml's types reach no public header.

#include <memory>

// The element headers need the library's main header before them.
#include <litehtml/litehtml.h>

#include <litehtml/el_break.h>

namespace ui {

// A <br> as the phone's browser lays it out: it ends the line it is on, and where nothing stands on that line
// before it (at the start of a block, after another <br> or after a block) it makes an empty line of its own,
// so that "a<br><br>b" leaves a blank line between a and b. The layout engine's own <br> only ends lines, and
// several in a row collapse into one.
class WebPageLineBreak final : public litehtml::el_break {
  public:
    explicit WebPageLineBreak(const std::shared_ptr<litehtml::document>& document)
        : litehtml::el_break(document) {}

    int render(int x, int y, int max_width, bool second_pass) override;

  private:
    bool startsItsLine() const;
};

}  // namespace ui
