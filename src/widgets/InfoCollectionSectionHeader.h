#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class InfoCollectionSectionHeaderDelegate {
  public:
    virtual ~InfoCollectionSectionHeaderDelegate() = default;
    virtual void didSelectSectionRightBtnAtSection(int section) = 0;
};

// The title bar of one section of the info grid, with an optional button on the right ("更多>"). Its tag
// is its section.
class InfoCollectionSectionHeader : public ui::View {
  public:
    static constexpr double kHeight = 30;
    static constexpr const char* kTitleColor = "5B5B5B";
    static constexpr const char* kButtonTitleColor = "C2C2C2";
    static constexpr const char* kButtonImageName = "cona_right.png";
    static constexpr double kButtonWidth = 44;
    static constexpr double kButtonHeight = 20;
    // The right button starts this far in from the screen's right edge, and so runs a little past it.
    static constexpr double kButtonLeftInset = 40;

    explicit InfoCollectionSectionHeader(ui::Rect frame);
    void init() override;

    void setDelegate(std::weak_ptr<InfoCollectionSectionHeaderDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // An empty button name hides the button.
    void setTitle_Param(const std::string& title, const std::string& buttonName);
    void TouchRightBtn(ui::Control& sender);

    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::Button>& btnParam() const { return btnParam_; }

  private:
    std::weak_ptr<InfoCollectionSectionHeaderDelegate> delegate_;
    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::Button> btnParam_;
};

}  // namespace lumesca
