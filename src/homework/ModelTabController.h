#pragma once

#include <array>
#include <memory>
#include <vector>

#include "homework/HomeworkTemplateEntry.h"
#include "platform/ui/TabBarController.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class SwipeGestureRecognizer;
class View;
}  // namespace ui

namespace lumesca {

// The template container: four choosers, one per kind, in the order "作业" "通知" "评语" "办公短信",
// switched by a strip of four buttons under the navigation bar or by swiping left and right. The strip is
// the selector, so the platform's own tab bar is hidden.
//
// Made by class name: `init` installs four management choosers on "作业"; a composer then calls
// initwithV1_V2_V3_V4_index with its own four (kinds "1", "2", "3", "14") and its kind's tab, which replaces
// the strip, the children and the gestures.
class ModelTabController : public ui::TabBarController, public HomeworkTemplateEntry {
  public:
    static constexpr double kStripTop = 64;
    static constexpr double kStripHeight = 40;
    static constexpr int kTabCount = 4;

    void init() override;

    // Installs V4, V2, V3, V1 as the tabs and selects `index`; an index above 3 marks no button.
    void initwithV1_V2_V3_V4_index(std::shared_ptr<ui::ViewController> v1, std::shared_ptr<ui::ViewController> v2,
                                   std::shared_ptr<ui::ViewController> v3, std::shared_ptr<ui::ViewController> v4,
                                   int index) override;
    // Selects the tab of the button's tag; a tag outside 0 to 3 changes nothing.
    void indexchange(ui::Control& button);
    // Left: the next tab; right: the previous one; nothing past either end.
    void guestureswipe(ui::GestureRecognizer& gesture);

    std::shared_ptr<ui::Button> btn1;
    std::shared_ptr<ui::Button> btn2;
    std::shared_ptr<ui::Button> btn3;
    std::shared_ptr<ui::Button> btn4;
    const std::shared_ptr<ui::View>& strip() const { return strip_; }

  private:
    void buildStrip();
    void addSwipes();
    void selectTab(int index);
    std::array<std::shared_ptr<ui::Button>*, kTabCount> buttons() { return {&btn1, &btn2, &btn3, &btn4}; }

    std::shared_ptr<ui::View> strip_;
    std::vector<std::shared_ptr<ui::SwipeGestureRecognizer>> swipes_;
};

}  // namespace lumesca
