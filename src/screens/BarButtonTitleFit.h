#pragma once

namespace ui {
class Button;
}  // namespace ui

namespace lumesca {

// Fits a word set on the bar's 30-point picture button: the button widens leftwards to its title, so the word
// shows whole (a button already wide enough keeps its width), and its middle moves onto the bar's title line.
void fitBarButtonToTitle(ui::Button& button);

}  // namespace lumesca
