#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"

namespace ui {
class Label;
}

namespace lumesca {

// One row of the "my" tab: an icon, the title, and at the right either the arrow or a grey text; a
// separator under it unless it is its group's last row. 42 points high, as wide as the screen.
class Myitem : public ui::ImageView {
  public:
    static constexpr double kHeight = 42;

    static std::shared_ptr<Myitem> initWithTitle_Image_NeedRightArrow_RightTitle_isHiddenLine(
        const std::string& title, const std::string& imageName, bool needRightArrow,
        const std::string& rightTitle, bool isHiddenLine);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // Nothing on rows with the arrow.
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

  private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> rightLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::View> separator_;
};

}  // namespace lumesca
