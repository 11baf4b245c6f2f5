#pragma once

#include <memory>

#include "platform/ui/Button.h"

namespace ui {
class ImageView;
}

namespace lumesca {

// A button with a picture of its own laid over it, covering the whole button at every size.
class ImageViewBtn : public ui::Button {
  public:
    using ui::Button::Button;
    void init() override;

    // A plain picture on a clear ground; made on first use.
    const std::shared_ptr<ui::ImageView>& currentImageView();

  private:
    std::shared_ptr<ui::ImageView> currentImageView_;
};

}  // namespace lumesca
