#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class ScrollView;
}  // namespace ui

namespace lumesca {

// The three titles over a three-page pager: the selected one is in the theme colour with its bar; a tap
// scrolls the pager to its page, and a page coming fully to rest selects its title.
class LPPageViewMenu : public ui::View {
  public:
    enum Position { kLeft = 0, kMid = 1, kRight = 2 };
    static constexpr double kButtonHeight = 38;
    static constexpr double kBarHeight = 2;

    LPPageViewMenu(ui::Rect frame, ui::Color themeColor);
    static std::shared_ptr<LPPageViewMenu> initWithThemeColor(ui::Rect frame, ui::Color themeColor);
    void init() override;

    void setTitle(Position position, const std::string& title);
    void setLeftTitle(const std::string& title) { setTitle(kLeft, title); }
    void setMidTitle(const std::string& title) { setTitle(kMid, title); }
    void setRightTitle(const std::string& title) { setTitle(kRight, title); }
    // The colour given at creation stays.
    void setThemeColor(ui::Color) {}

    void selectMenuButton(Position position);
    void buttonPressed(Position position);
    void animateViewProgress(ui::Point offset);

    std::weak_ptr<ui::ScrollView> scollView;
    double width = 0;

    const std::shared_ptr<ui::Button>& button(Position position) const { return buttons_[position]; }
    Position selected() const;

  private:
    ui::Color themeColor_;
    std::array<std::shared_ptr<ui::Button>, 3> buttons_;
    std::array<std::shared_ptr<ui::View>, 3> bars_;
};

}  // namespace lumesca
