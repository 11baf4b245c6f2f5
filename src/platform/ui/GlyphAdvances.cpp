/*
 * Reads character advances from the font faces through FreeType and stores them in pages for
 * lock-free lookup. The constructor opens the faces and records the first problem; shared() checks
 * that record once before handing out the common instance. A lookup that meets a null slot calls
 * fill, which computes the whole page and publishes it.
 */
#include "platform/ui/GlyphAdvances.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace ui {
namespace {

// The advance of one glyph in ems, as the drawing places it (see GlyphCache).
double glyphAdvancesEm(FaceGlyph glyph) {
    FT_Face face = glyph.face;
    // Unscaled loading yields font units, so 500 units in a face of 1000 per em give 0.5.
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        FT_Fixed units = 0;
        if (FT_Get_Advance(face, glyph.index, FT_LOAD_NO_SCALE, &units) != 0) {
            return 0;
        }
        return static_cast<double>(units) / face->units_per_EM;
    }
    const double strikeEm = selectLargestStrike(face);
    if (strikeEm <= 0 || FT_Load_Glyph(face, glyph.index, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) != 0) {
        return 0;
    }
    // FreeType metrics are in 1/64 pixel: 8000 is 125 pixels, or 1.25 ems at a strike of 100.
    return static_cast<double>(face->glyph->metrics.horiAdvance) / 64.0 / strikeEm;
}

// Ends the program when a face is missing (see shared()); true otherwise.
bool glyphAdvancesRequireFaces(const GlyphAdvances& advances) {
    if (!advances.problem().empty()) {
        std::fprintf(stderr, "ui: %s\n", advances.problem().c_str());
        std::abort();
    }
    return true;
}

}  // namespace

GlyphAdvances::GlyphAdvances(FaceRequests requests)
    : faces_(std::move(requests)), pages_(std::make_unique<std::array<PageTable, 3>>()) {
    for (const Typeface typeface : {Typeface::Regular, Typeface::Bold, Typeface::Emoji}) {
        if (faces_.face(typeface) == nullptr && problem_.empty()) {
            problem_ = faces_.problem(typeface);
        }
    }
}

GlyphAdvances::~GlyphAdvances() = default;

const GlyphAdvances& GlyphAdvances::shared() {
    static const GlyphAdvances advances;
    [[maybe_unused]] static const bool complete = glyphAdvancesRequireFaces(advances);
    return advances;
}

const GlyphAdvances::Page* GlyphAdvances::fill(Typeface typeface, std::size_t pageNumber) const {
    const std::lock_guard lock(facesLock_);
    auto& slot = (*pages_)[static_cast<std::size_t>(typeface)][pageNumber];
    // Two threads can both see a null slot before taking the lock; the second finds the page here.
    // A relaxed load is enough because the lock already orders it after the first thread's store.
    if (const Page* filled = slot.load(std::memory_order_relaxed)) {
        return filled;
    }
    auto page = std::make_unique<Page>();
    // Page 0x4E starts at character 0x4E00, so 0x4E2D is its entry 0x2D.
    const auto first = static_cast<char32_t>(pageNumber << kPageBits);
    for (std::size_t offset = 0; offset < kPageSize; ++offset) {
        const FaceGlyph glyph = faces_.glyph(typeface, first + static_cast<char32_t>(offset));
        (*page)[offset] = glyph.face == nullptr ? 0 : glyphAdvancesEm(glyph);
    }
    const Page* published = page.get();
    // Ownership passes to the list before the pointer is published. Growing the list moves the
    // owning pointers, not the pages, so published addresses stay valid.
    filledPages_.push_back(std::move(page));
    // Release pairs with the acquire load in em, so a reader that sees the pointer also sees the
    // filled advances.
    slot.store(published, std::memory_order_release);
    return published;
}

}  // namespace ui
