#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class TabbarCustomButton;

class TabbarCustomButtonDelegate {
  public:
    virtual ~TabbarCustomButtonDelegate() = default;
    virtual void onSelectedIndex(TabbarCustomButton& button) = 0;
};

// One tab of the custom tab bar: a small picture (the inner button, which carries the selected state) over
// a title. A tap on the picture or on the button around it reports the tab.
class TabbarCustomButton : public ui::Button {
  public:
    static constexpr double kHeight = 50;

    // `unreadType` is accepted as the bar passes it but shows nothing.
    TabbarCustomButton(ui::Rect frame, std::string title, std::string unselectedImage,
                       std::string selectedImage, int unreadType);
    void init() override;

    // Marks the tab selected or not: the picture's selected state and the title's colour.
    void setButton(bool selected);
    // The inner button's tap: flips its selected state and reports this tab.
    void selected(ui::Control& innerButton);

    void setM_delegate(std::weak_ptr<TabbarCustomButtonDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
    const std::shared_ptr<ui::Button>& btn() const { return btn_; }

    static ui::Color selectedTitleColor();
    static ui::Color unselectedTitleColor();

  private:
    static constexpr double kIconSide = 22;
    static constexpr double kIconTop = 7;
    static constexpr double kLargeIconSide = 30;
    static constexpr double kTitleTop = 30;
    static constexpr double kTitleHeight = 19;

    void buildIconOnly();
    void buildIconAndTitle();

    std::string tabTitle_;
    std::string unselectedImage_;
    std::string selectedImage_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Button> btn_;
    std::weak_ptr<TabbarCustomButtonDelegate> delegate_;
};

}  // namespace lumesca
