#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/ui/Font.h"

namespace ui {

// The fonts a web page asks for, each kept under a handle the layout engine holds. A page's font is the
// platform's own face at the CSS size (bold from weight 600 up, italic when asked), so a page's text is
// measured by the text metrics and drawn by the text drawing as every other text of the app. Pages lay
// out in whole CSS pixels (one CSS pixel is one point, as on the phone): sizes are rounded to them.
class WebPageFonts {
  public:
    // Where a line of this font puts its text, in CSS pixels: the ascent above the baseline and the
    // descent below it make up the height.
    struct Metrics {
        int height = 0;
        int ascent = 0;
        int descent = 0;
        int xHeight = 0;
    };
    struct Decoration {
        bool underline = false;
        bool lineThrough = false;
        bool overline = false;
    };
    struct Entry {
        Font font;
        Metrics metrics;
        Decoration decoration;
    };

    // A handle, never 0, for the font of `size` CSS pixels and `weight` (100 to 900).
    std::uintptr_t add(int size, int weight, bool italic, Decoration decoration);
    void remove(std::uintptr_t handle);
    // Nothing for a handle not given out, or removed.
    const Entry* find(std::uintptr_t handle) const;

    // The width of UTF-8 text on one line, spaces included, rounded to whole pixels.
    int textWidth(std::string_view text, std::uintptr_t handle) const;

  private:
    std::map<std::uintptr_t, Entry> entries_;
    std::uintptr_t lastHandle_ = 0;
};

}  // namespace ui
