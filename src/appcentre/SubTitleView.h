#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// The title bar over an app grid: the title on the left and, when asked for, a "更多>" button on the
// right.
class SubTitleView : public ui::View {
  public:
    static constexpr double kTitleX = 10;
    static constexpr double kTitleWidth = 100;
    static constexpr double kButtonWidth = 100;
    static constexpr double kButtonRightMargin = 10;
    static constexpr const char* kButtonTitleColor = "C2C2C2";

    SubTitleView(ui::Rect frame, std::string title, std::string buttonTitle, std::function<void()> action,
                 bool needMore);
    void init() override;

    void setTitle(const std::string& title);
    // Shows or hides the button.
    void setNeedMore(bool needMore);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& moreButton() const { return moreButton_; }

  private:
    void moreTapped(ui::Control& sender);

    std::string title_;
    std::string buttonTitle_;
    std::function<void()> action_;
    bool needMore_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> moreButton_;
};

}  // namespace lumesca
