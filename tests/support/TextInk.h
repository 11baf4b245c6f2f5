#pragma once

#include <cstddef>
#include <vector>

namespace ui {
class Label;
class View;
}  // namespace ui

namespace lumesca::test {

// A character's box in picture pixels: its advance across, its line from top to bottom.
struct CharacterBox {
    char32_t character = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    int area() const { return (right - left) * (bottom - top); }
};

// Where the text model puts each character of `label` in a picture of `window` drawn at `scale`.
std::vector<CharacterBox> characterBoxes(const ui::Label& label, const ui::View& window, double scale);

// The characters of `label` (their positions in its laid-out text) that a person cannot read in `window`:
// those other than spaces that change less than a twentieth of their box's pixels when the label is drawn.
// White text on a white ground leaves nothing, and neither does a character under another view. Text cut
// short counts its "…" among them: what it stands for cannot be read.
std::vector<std::size_t> unreadableCharacters(ui::Label& label, ui::View& window, double scale = 1.0);

}  // namespace lumesca::test
