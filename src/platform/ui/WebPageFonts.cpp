/*
 * Turns a requested size, weight and slant into a system font, measures it once, and keeps the
 * font, its whole-pixel metrics and its decoration in a map under a new handle. Lookup and text
 * measuring start from that handle, so a font has to be added before either finds it.
 */
#include "platform/ui/WebPageFonts.h"

#include <cmath>

#include "platform/ui/TextMetrics.h"

namespace ui {
namespace {

constexpr int kWebPageFontsBoldWeight = 600;

Font webPageFontsFont(int size, int weight, bool italic) {
    // A size of zero or below becomes one point.
    const double points = size > 0 ? size : 1;
    if (weight >= kWebPageFontsBoldWeight) {
        return Font::boldSystem(points);
    }
    return italic ? Font::italicSystem(points) : Font::system(points);
}

}  // namespace

std::uintptr_t WebPageFonts::add(int size, int weight, bool italic, Decoration decoration) {
    Entry entry{webPageFontsFont(size, weight, italic), {}, decoration};
    const double lineHeight = TextMetrics::lineHeight(entry.font);
    entry.metrics.height = static_cast<int>(std::lround(lineHeight));
    entry.metrics.ascent = static_cast<int>(std::lround(TextMetrics::ascender(entry.font)));
    // Taken as the remainder, not rounded by itself, so that ascent and descent add up to the
    // height: a line height of 19.4 and an ascender of 15.5 give 19, 16 and 3.
    entry.metrics.descent = entry.metrics.height - entry.metrics.ascent;
    // The text model has no x-height of its own; half the em is where lower-case letters of a sans face end.
    entry.metrics.xHeight = static_cast<int>(std::lround(entry.font.pointSize() / 2));
    // Counting up before use makes the first handle 1, and a removed handle is not given out
    // again.
    entries_.emplace(++lastHandle_, entry);
    return lastHandle_;
}

void WebPageFonts::remove(std::uintptr_t handle) {
    entries_.erase(handle);
}

const WebPageFonts::Entry* WebPageFonts::find(std::uintptr_t handle) const {
    const auto found = entries_.find(handle);
    return found == entries_.end() ? nullptr : &found->second;
}

int WebPageFonts::textWidth(std::string_view text, std::uintptr_t handle) const {
    const Entry* entry = find(handle);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<int>(std::lround(TextMetrics::singleLineWidth(text, entry->font)));
}

}  // namespace ui
