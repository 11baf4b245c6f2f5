#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {
class Font;
class Label;
}  // namespace ui

namespace lumesca {

// A one-line label of the app centre's pages, as they all set them up.
std::shared_ptr<ui::Label> makeAppCentreLabel(ui::Rect frame, const std::string& text, const ui::Font& font,
                                              ui::Color color);

}  // namespace lumesca
