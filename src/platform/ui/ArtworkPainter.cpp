#include "platform/ui/ArtworkPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Artwork.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconCodepoints.h"
#include "platform/ui/TextMetrics.h"

namespace ui {
namespace {

struct ArtworkColour {
    double r, g, b, a;
    img::Pixel opaque;  // the colour's own bytes, at full alpha
};

ArtworkColour artworkColour(std::uint32_t rgba) {
    const auto byte = [rgba](int shift) { return static_cast<std::uint8_t>((rgba >> shift) & 0xFF); };
    return {byte(24) / 255.0, byte(16) / 255.0, byte(8) / 255.0, byte(0) / 255.0,
            img::Pixel{byte(24), byte(16), byte(8), 255}};
}

// Straight-alpha "over": the bitmaps start clear, so colours must not be darkened by the black under them.
void artworkBlend(img::Bitmap& bitmap, int x, int y, const ArtworkColour& colour, double coverage) {
    const double alpha = std::clamp(colour.a * coverage, 0.0, 1.0);
    if (alpha <= 0) {
        return;
    }
    const img::Pixel under = bitmap.at(x, y);
    if (under.a == 0) {
        // Over nothing the colour stays itself: only its alpha changes (the blend below gives the same
        // bytes).
        img::Pixel pixel = colour.opaque;
        pixel.a = static_cast<std::uint8_t>(std::lround(alpha * 255));
        bitmap.set(x, y, pixel);
        return;
    }
    const double underAlpha = under.a / 255.0;
    const double outAlpha = alpha + underAlpha * (1 - alpha);
    auto mix = [&](double above, std::uint8_t below) {
        const double value = (above * alpha + below / 255.0 * underAlpha * (1 - alpha)) / outAlpha;
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    bitmap.set(x, y,
               {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                static_cast<std::uint8_t>(std::lround(outAlpha * 255))});
}

// Signed distance, in pixels, from a pixel centre to a rounded rectangle (negative inside).
double artworkRoundedRectDistance(double x, double y, double left, double top, double right, double bottom,
                                  double radius) {
    const double halfWidth = (right - left) / 2;
    const double halfHeight = (bottom - top) / 2;
    radius = std::min({radius, halfWidth, halfHeight});
    const double dx = std::abs(x - (left + right) / 2) - (halfWidth - radius);
    const double dy = std::abs(y - (top + bottom) / 2) - (halfHeight - radius);
    // Only the corners need the (slow) exact hypotenuse: along an edge one side is zero.
    const double outside = dx > 0 && dy > 0 ? std::hypot(dx, dy) : std::max(dx, 0.0) + std::max(dy, 0.0);
    return outside + std::min(std::max(dx, dy), 0.0) - radius;
}

// The body of the shape in pixels: a bubble leaves room for its tail on one side.
struct ArtworkBody {
    double left, top, right, bottom, radius;
};

ArtworkBody artworkBody(const ArtworkEntry& entry, int width, int height, double scale) {
    const double tail = 6 * scale;
    ArtworkBody body{0, 0, static_cast<double>(width), static_cast<double>(height), entry.radius * scale};
    if (entry.shape == ArtworkShape::BubbleLeft) {
        body.left += tail;
    } else if (entry.shape == ArtworkShape::BubbleRight) {
        body.right -= tail;
    }
    return body;
}

// The tail: a small triangle beside the body, 14 points from the top, as far as the body is high enough.
// `inset` pixels thinner all round for the fill inside an outline.
double artworkTailCoverage(const ArtworkEntry& entry, const ArtworkBody& body, double x, double y,
                           double scale, double inset) {
    if (entry.shape != ArtworkShape::BubbleLeft && entry.shape != ArtworkShape::BubbleRight) {
        return 0;
    }
    const double tipY = std::min(16 * scale, (body.top + body.bottom) / 2);
    const double halfBase = 5 * scale;
    const bool left = entry.shape == ArtworkShape::BubbleLeft;
    const double baseX = left ? body.left + 1 : body.right - 1;
    const double tipX = left ? 0.0 : body.right + 6 * scale;
    const double tipInset = 2 * inset / std::abs(baseX - tipX);
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x - 0.5 + (sx + 0.5) / 4;
            const double py = y - 0.5 + (sy + 0.5) / 4;
            const double along = (px - tipX) / (baseX - tipX);  // 0 at the tip, 1 at the base
            if (along >= tipInset && along <= 1 && std::abs(py - tipY) <= halfBase * along - inset) {
                ++inside;
            }
        }
    }
    return inside / 16.0;
}

// How much of pixel (cx, cy) the shape covers, `inset` pixels in from its edge.
double artworkShapeCoverage(const ArtworkEntry& entry, const ArtworkBody& body, double cx, double cy,
                            double scale, double inset) {
    const double distance =
        artworkRoundedRectDistance(cx, cy, body.left, body.top, body.right, body.bottom, body.radius);
    return std::max(std::clamp(0.5 - distance - inset, 0.0, 1.0),
                    artworkTailCoverage(entry, body, cx, cy, scale, inset));
}

double artworkStrokeWidth(const ArtworkEntry& entry, double scale) {
    return (entry.stroke & 0xFF) != 0 ? entry.strokeWidth * scale : 0;
}

// A plain rectangle covers every pixel whole (full-screen pages are most of the pixels drawn): its bitmap
// starts in its colour instead of being cleared and painted over.
bool artworkIsPlainRectangle(const ArtworkEntry& entry, double scale) {
    return entry.shape == ArtworkShape::RoundedRect && artworkStrokeWidth(entry, scale) == 0 &&
           entry.radius * scale <= 0;
}

img::Pixel artworkPlainPixel(std::uint32_t rgba) {
    img::Pixel pixel = artworkColour(rgba).opaque;
    pixel.a = static_cast<std::uint8_t>(rgba & 0xFF);
    return pixel;
}

// An outline goes round the body and the tail alike: the shape in the outline's colour, then the fill
// inside it.
void artworkPaintShape(img::Bitmap& bitmap, const ArtworkEntry& entry, double scale) {
    if (entry.shape == ArtworkShape::None) {
        return;
    }
    const ArtworkBody body = artworkBody(entry, bitmap.width(), bitmap.height(), scale);
    const ArtworkColour fill = artworkColour(entry.fill);
    const ArtworkColour stroke = artworkColour(entry.stroke);
    const double strokeWidth = artworkStrokeWidth(entry, scale);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            if (strokeWidth > 0) {
                artworkBlend(bitmap, x, y, stroke, artworkShapeCoverage(entry, body, cx, cy, scale, 0));
            }
            artworkBlend(bitmap, x, y, fill, artworkShapeCoverage(entry, body, cx, cy, scale, strokeWidth));
        }
    }
}

// A coverage mask with its top-left pixel at (originX, originY), cut to the bitmap.
void artworkBlendMask(img::Bitmap& bitmap, const RasterGlyph& glyph, int originX, int originY,
                      const ArtworkColour& colour) {
    for (int y = std::max(0, -originY); y < glyph.height && originY + y < bitmap.height(); ++y) {
        for (int x = std::max(0, -originX); x < glyph.width && originX + x < bitmap.width(); ++x) {
            const std::uint8_t coverage = glyph.pixels[static_cast<std::size_t>(y * glyph.width + x)];
            artworkBlend(bitmap, originX + x, originY + y, colour, coverage / 255.0);
        }
    }
}

// Between an icon and the caption beside it, in points.
constexpr double kArtworkMarkGap = 2;

}  // namespace

ArtworkPainter::ArtworkPainter()
    : glyphs_(FaceRequests{
          .regular = {"Material Icons", "Regular", "fonts-material-design-icons-iconfont"},
          .bold = {"Material Icons", "Regular", "fonts-material-design-icons-iconfont"},
      }) {}

void ArtworkPainter::paintMarks(img::Bitmap& bitmap, const ArtworkEntry& entry, double scale) {
    const auto codepoint = entry.glyph.empty() ? std::nullopt : materialIconCodepoint(entry.glyph);
    const Font captionFont = Font::boldSystem(entry.captionSize);
    const auto caption = entry.caption.empty() || entry.captionSize <= 0
                             ? std::vector<TextMetrics::Glyph>{}
                             : TextMetrics::glyphs(entry.caption, captionFont);
    if (!codepoint && caption.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    const RasterGlyph* icon =
        codepoint ? glyphs_.glyph(Typeface::Regular, entry.glyphSize * scale, *codepoint) : nullptr;
    glyphs_.takeError();
    if (icon != nullptr && (icon->colour || icon->width <= 0)) {
        icon = nullptr;
    }
    double captionWidth = 0;
    for (const auto& character : caption) {
        captionWidth += character.advance * scale;
    }
    const double gap = icon != nullptr && captionWidth > 0 ? kArtworkMarkGap * scale : 0;
    const double iconWidth = icon != nullptr ? icon->width : 0;
    const ArtworkBody body = artworkBody(entry, bitmap.width(), bitmap.height(), scale);
    double pen = (body.left + body.right - iconWidth - gap - captionWidth) / 2;
    if (icon != nullptr) {
        const int originY = static_cast<int>(std::lround((body.top + body.bottom - icon->height) / 2));
        artworkBlendMask(bitmap, *icon, static_cast<int>(std::lround(pen)), originY,
                         artworkColour(entry.glyphColour));
        pen += iconWidth + gap;
    }
    // The line's box (ascender over descender) centred on the body, as a label centres its one line.
    const double lineHeight = TextMetrics::lineHeight(captionFont) * scale;
    const double baseline =
        (body.top + body.bottom - lineHeight) / 2 + TextMetrics::ascender(captionFont) * scale;
    const ArtworkColour colour = artworkColour(entry.captionColour);
    for (const auto& character : caption) {
        const RasterGlyph* glyph =
            captionGlyphs_.glyph(TextMetrics::typeface(character.character, captionFont),
                                 entry.captionSize * scale, character.character);
        if (glyph != nullptr && !glyph->colour) {
            artworkBlendMask(bitmap, *glyph, static_cast<int>(std::lround(pen)) + glyph->left,
                             static_cast<int>(std::lround(baseline)) - glyph->top, colour);
        }
        pen += character.advance * scale;
    }
    captionGlyphs_.takeError();
}

std::pair<int, int> ArtworkPainter::pixelSize(const ArtworkEntry& entry, double scale, Size screen) {
    const Size points = entry.size.width > 0 && entry.size.height > 0 ? entry.size : screen;
    const int width = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    // A size no bitmap may have gives an empty one.
    return img::Bitmap::isValidSize(width, height) ? std::pair{width, height} : std::pair{0, 0};
}

img::Bitmap ArtworkPainter::paint(const ArtworkEntry& entry, double scale, Size screen) {
    const auto [width, height] = pixelSize(entry, scale, screen);
    const bool plain = artworkIsPlainRectangle(entry, scale);
    img::Bitmap bitmap = plain ? img::Bitmap::filled(width, height, artworkPlainPixel(entry.fill))
                               : img::Bitmap(width, height);
    if (!plain) {
        artworkPaintShape(bitmap, entry, scale);
    }
    paintMarks(bitmap, entry, scale);
    return bitmap;
}

}  // namespace ui
