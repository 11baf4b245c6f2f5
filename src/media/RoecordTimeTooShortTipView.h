#pragma once

#include <memory>

#include "platform/ui/ImageView.h"

namespace ui {
class Label;
}

namespace lumesca {

// The overlay shown when a recording was too short to send.
class RoecordTimeTooShortTipView : public ui::ImageView {
  public:
    explicit RoecordTimeTooShortTipView(ui::Rect frame) : ui::ImageView(frame) {}
    void init() override;

    const std::shared_ptr<ui::ImageView>& tipIcon() const { return tipIcon_; }
    const std::shared_ptr<ui::Label>& tipText() const { return tipText_; }

  private:
    std::shared_ptr<ui::ImageView> tipIcon_;
    std::shared_ptr<ui::Label> tipText_;
};

}  // namespace lumesca
