#pragma once

namespace ui {
class Button;
}  // namespace ui

namespace lumesca {

// Widens a bar button leftwards to its title, so a word set on the bar's 30-point picture button shows
// whole; a button already wide enough keeps its frame.
void fitBarButtonToTitle(ui::Button& button);

}  // namespace lumesca
