#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/FaceLibrary.h"
#include "platform/ui/FontFaces.h"

namespace ui {

// How far each character moves the pen, in ems, in the face that draws it (FaceLibrary::glyph chooses it, as
// it does for drawing): an outline face's own advance, unhinted (its font units over its units per em), so
// that a width scales exactly with the font size; a picture face's advance at its largest size over that
// size. Kerning is not applied, neither here nor in drawing.
//
// Measuring asks for every character of every row, so the advances are kept in pages of 256 characters per
// typeface, each read from the faces once, the first time one of its characters is asked for. Any thread
// may ask: a page is filled under a lock and published whole, and reading a filled page takes no lock.
class GlyphAdvances {
  public:
    // The faces of `requests`, opened at once; problem() says whether all are there.
    explicit GlyphAdvances(FaceRequests requests = {});
    ~GlyphAdvances();
    GlyphAdvances(const GlyphAdvances&) = delete;
    GlyphAdvances& operator=(const GlyphAdvances&) = delete;

    // The faces text is drawn with. When one is not installed the program ends, with a message naming the
    // font and its Debian package: text measured without it would take a different room on each machine.
    static const GlyphAdvances& shared();

    // Why text cannot be measured: the first face that is not installed, and the package that brings it.
    // Empty when every face is there.
    const std::string& problem() const { return problem_; }

    // The advance of `character` in `typeface`, in ems; 0 when the face is not installed.
    double em(Typeface typeface, char32_t character) const {
        const char32_t known = character <= kLastCharacter ? character : kReplacementCharacter;
        const Page* page =
            (*pages_)[static_cast<std::size_t>(typeface)][known >> kPageBits].load(std::memory_order_acquire);
        if (page == nullptr) {
            page = fill(typeface, known >> kPageBits);
        }
        return (*page)[known & (kPageSize - 1)];
    }

  private:
    static constexpr char32_t kLastCharacter = 0x10FFFF;
    static constexpr char32_t kReplacementCharacter = 0xFFFD;
    static constexpr unsigned kPageBits = 8;
    static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
    static constexpr std::size_t kPageCount = (std::size_t{kLastCharacter} + 1) >> kPageBits;
    using Page = std::array<double, kPageSize>;
    using PageTable = std::array<std::atomic<const Page*>, kPageCount>;

    const Page* fill(Typeface typeface, std::size_t pageNumber) const;

    std::string problem_;
    mutable std::mutex facesLock_;  // guards faces_ and filledPages_
    mutable FaceLibrary faces_;
    mutable std::vector<std::unique_ptr<const Page>> filledPages_;
    // Per typeface: a page once filled, or null; each points into filledPages_.
    const std::unique_ptr<std::array<PageTable, 3>> pages_;
};

}  // namespace ui
