#pragma once

#include <memory>

namespace lumesca {
class SelectEmojiScrollerView;
}

namespace lumesca::test {

class UiDriver;

// Presses the emoji at `position` of an emoji panel, as a finger on the grid does. The panel stands in
// for the keyboard, outside the window's tree, so it is pressed directly; its buttons are made on the main
// queue once it is laid out, which this lets happen first. False when the panel has no emoji there.
bool pressEmoji(const std::shared_ptr<SelectEmojiScrollerView>& panel, int position, UiDriver& driver);

}  // namespace lumesca::test
