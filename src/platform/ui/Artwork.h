#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/ui/Geometry.h"

namespace ui {

// The app's own pictures: every image a screen names is drawn from one entry of the artwork table
// (ArtworkTable.cpp) when no bundle file of that name exists: a shape in the app's colours, a Material Design
// icon (fonts-material-design-icons-iconfont) on it, a few words in the app's text face, or an icon and words
// side by side. To add a picture, add one line to the table with the size its view shows it at.
enum class ArtworkShape {
    None,         // the icon alone on a clear ground
    RoundedRect,  // `radius` rounds the corners; a radius of half the short side makes a pill or a circle
    BubbleLeft,   // a chat bubble whose tail points left (messages received)
    BubbleRight,  // ... and right (messages sent)
};

// Colours are 0xRRGGBBAA.
struct ArtworkEntry {
    // The name as the code asks for it, without "@2x" or extension; one '*' stands for any text, so
    // "welcome_*" matches every name that starts with "welcome_" and "welcome_*_2" those that also end in
    // "_2".
    std::string_view name;
    // In points; a size of zero takes the main screen's (full-screen pages).
    Size size;
    ArtworkShape shape = ArtworkShape::None;
    std::uint32_t fill = 0;
    std::uint32_t stroke = 0;  // an outline of `strokeWidth` points when not clear
    double strokeWidth = 0;
    double radius = 0;
    // The Material Design icon drawn centred, `glyphSize` points high; empty for none.
    std::string_view glyph;
    std::uint32_t glyphColour = 0;
    double glyphSize = 0;
    // Words the picture carries (a button or badge that says what it does), in the bold text face,
    // `captionSize` points, centred (right of the icon when there is one); empty for none.
    std::string_view caption;
    std::uint32_t captionColour = 0;
    double captionSize = 0;
    // Where the picture stretches when drawn larger than itself: the named image carries these caps unless
    // the code makes it stretchable with its own. The corners and the tail must lie inside them.
    EdgeInsets caps;
    // A placeholder for a photo that has not arrived: an image view that stretches it to a frame of
    // another shape shows it at its own proportions, centred on a band of its fill, not squashed.
    bool keepsProportions = false;
};

std::span<const ArtworkEntry> artworkTable();
// The entry for a name without "@2x" or extension: an exact name first, then the pattern whose fixed text
// (before and after its '*') is the longest.
const ArtworkEntry* findArtwork(std::string_view canonicalName);

}  // namespace ui
