#pragma once

#include <memory>
#include <string>

namespace ui {
class Label;
class View;
}  // namespace ui

namespace lumesca {

// The hint line of the recording overlays: the overlay's full width, 20 points high and 30 points above its
// bottom, centred white system text of 14 points on a clear ground. Added to `overlay` and returned.
std::shared_ptr<ui::Label> addVoiceTipLabel(ui::View& overlay, const std::string& text);

}  // namespace lumesca
