#pragma once

#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {
class ImageView;
class View;
}  // namespace ui

namespace lumesca {

// The frame of the bottom share panels: a black mask at alpha 0.3 that keeps touches off the page behind,
// and a white panel with a centred 13-point title between two "E8ECF0" hairlines. The screen adds its
// buttons to the panel. Main thread only.
struct SharePanelFrame {
    static constexpr double kTitleWidth = 135;

    std::shared_ptr<ui::View> mask;
    std::shared_ptr<ui::ImageView> panel;

    // Adds the mask with `maskFrame` and the panel with `panelFrame` to `parent`.
    static SharePanelFrame show(ui::View& parent, const std::string& title, ui::Rect maskFrame, ui::Rect panelFrame);
    // Takes both off the screen and forgets them.
    static void dismiss(std::shared_ptr<ui::View>& mask, std::shared_ptr<ui::ImageView>& panel);
};

}  // namespace lumesca
