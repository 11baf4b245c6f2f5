#pragma once

#include <memory>
#include <string>

namespace ui {
class View;
}

namespace lumesca {

// The header of a letter section in the contact pick lists: a white strip 20 points high with a light
// border and the letter in grey at the left.
std::shared_ptr<ui::View> makeContactLetterHeader(const std::string& letter);

}  // namespace lumesca
