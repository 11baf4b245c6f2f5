#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace lumesca {

// The square cells of an emoji grid: a number of columns across a width, each button centred in its cell.
class EmojiGridCells {
  public:
    EmojiGridCells(double width, int columns, double buttonSide)
        : width_(width), columns_(columns), buttonSide_(buttonSide) {}

    double gridWidth() const { return width_; }
    double cellSide() const { return width_ / columns_; }
    ui::Rect buttonFrame(int index) const;

    // The grids' background.
    static ui::Color backgroundColor();
    // The entry at `index`, or the empty text where the list has none.
    static const std::string& entryAt(const std::vector<std::string>& entries, int index);
    // What a screen reader says for an emoji's button: its code without the brackets it travels in
    // ("(#微笑)" and "[微笑]" both say "微笑").
    static std::string spokenName(std::string_view code);

  private:
    double width_;
    int columns_;
    double buttonSide_;
};

}  // namespace lumesca
