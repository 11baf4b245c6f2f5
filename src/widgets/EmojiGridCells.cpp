/*
 * Works out where emoji buttons sit in a grid, and looks up and names their entries.
 */
#include "widgets/EmojiGridCells.h"

#include <utility>

namespace lumesca {

// Cells fill row by row, and the margin centres the button in its cell: with 7 columns, index 9
// lands in column 2 of row 1, counting from 0.
ui::Rect EmojiGridCells::buttonFrame(int index) const {
    const double cell = cellSide();
    const double margin = (cell - buttonSide_) / 2;
    return {margin + (index % columns_) * cell, margin + (index / columns_) * cell, buttonSide_, buttonSide_};
}

ui::Color EmojiGridCells::backgroundColor() {
    return ui::Color::rgb(235, 236, 238);
}

const std::string& EmojiGridCells::entryAt(const std::vector<std::string>& entries, int index) {
    // Static, so the returned reference stays valid for an index out of range.
    static const std::string none;
    return index >= 0 && static_cast<std::size_t>(index) < entries.size()
               ? entries[static_cast<std::size_t>(index)]
               : none;
}

std::string EmojiGridCells::spokenName(std::string_view code) {
    for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"(#", ")"}, {"[", "]"}}) {
        // "[abc]" gives "abc"; empty brackets are too short to match and come back whole.
        if (code.size() > open.size() + close.size() && code.starts_with(open) && code.ends_with(close)) {
            return std::string(code.substr(open.size(), code.size() - open.size() - close.size()));
        }
    }
    return std::string(code);
}

}  // namespace lumesca
