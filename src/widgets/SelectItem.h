#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace ui {
class ImageView;
}

namespace lumesca {

// One row of CommonAlertView's pick-one list, 233 x 40: an optional 16-point picture, the title, a check
// mark that turns on while the row is selected, and a separator line along the bottom.
class SelectItem : public ui::Button {
  public:
    static constexpr double kWidth = 233;
    static constexpr double kHeight = 40;

    // `imageName`: the picture's bundle name; none for a row without one.
    SelectItem(ui::Rect frame, std::optional<std::string> imageName, std::string title);
    void init() override;

    // Present only when the row has a picture.
    const std::shared_ptr<ui::ImageView>& leftImageView() const { return leftImageView_; }
    const std::shared_ptr<ui::View>& sepLine() const { return sepLine_; }

    void layoutSubviews() override;

  private:
    static constexpr ui::Rect kPictureFrame{0, 17, 16, 16};
    static constexpr double kTitleXAfterPicture = 21;
    static constexpr ui::Rect kCheckMarkFrame{203, 13.5, 15, 15};

    std::optional<std::string> imageName_;
    std::string rowTitle_;
    std::shared_ptr<ui::ImageView> leftImageView_;
    std::shared_ptr<ui::View> sepLine_;
};

}  // namespace lumesca
