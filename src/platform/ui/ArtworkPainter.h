#pragma once

#include <mutex>
#include <utility>

#include "platform/img/Bitmap.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/GlyphCache.h"

namespace ui {

struct ArtworkEntry;

// Draws artwork table entries into bitmaps at a given scale. Icons come from the Material Design icon font
// and captions from the text faces, both through FreeType; shapes are anti-aliased here. Safe to call from
// any thread (images load where asked).
class ArtworkPainter {
  public:
    ArtworkPainter();

    // The picture at `scale` pixels a point; `screen` sizes the entries without a size of their own.
    img::Bitmap paint(const ArtworkEntry& entry, double scale, Size screen);
    // The width and height in pixels that paint() gives, known without painting.
    static std::pair<int, int> pixelSize(const ArtworkEntry& entry, double scale, Size screen);

  private:
    // Draws `entry`'s icon and caption centred on its body, side by side.
    void paintMarks(img::Bitmap& bitmap, const ArtworkEntry& entry, double scale);

    std::mutex mutex_;  // guards glyphs_ and captionGlyphs_
    GlyphCache glyphs_;
    GlyphCache captionGlyphs_;
};

}  // namespace ui
