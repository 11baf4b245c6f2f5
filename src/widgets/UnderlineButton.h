#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// A tab of the home-school selection columns: a bold title with a coloured underline when chosen.
class UnderlineButton : public ui::Button {
  public:
    static constexpr double kUnderlineHeight = 4;
    static constexpr const char* kChosenColour = "#63CEF6";

    UnderlineButton(ui::Rect frame, std::string buttonName);
    static std::shared_ptr<UnderlineButton> initWithFrame_buttonName(ui::Rect frame,
                                                                     const std::string& buttonName);
    void init() override;

    // Chooses the tab (selected, underline and title in the chosen colour) or not (black, no underline).
    void setIsShowUnderLine(bool show);
    bool isShowUnderLine() const { return isShowUnderLine_; }

    const std::shared_ptr<ui::Label>& titleNameLabel() const { return titleNameLabel_; }
    const std::shared_ptr<ui::ImageView>& underlineImage();

  private:
    std::string buttonName_;
    bool isShowUnderLine_ = false;
    std::shared_ptr<ui::Label> titleNameLabel_;
    std::shared_ptr<ui::ImageView> underlineImage_;
};

}  // namespace lumesca
