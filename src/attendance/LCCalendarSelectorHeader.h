#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// Hears the month header's buttons; both reports are optional.
class LCCalendarSelectorHeaderDelegate {
  public:
    virtual ~LCCalendarSelectorHeaderDelegate() = default;
    virtual void perviousMothBtnActionLCCalendarSelectorHeaderDelegate(ui::Control& /*sender*/) {}
    virtual void nextMothBtnActionLCCalendarSelectorHeaderDelegate(ui::Control& /*sender*/) {}
};

// The month header above the attendance calendar: previous button, the month's title (written by the page),
// next button. Main thread only.
class LCCalendarSelectorHeader : public ui::View {
  public:
    using ui::View::View;
    void init() override;

    void perviousMothBtnAction(ui::Control& sender);
    void nextMonthBtnAction(ui::Control& sender);

    std::shared_ptr<ui::Button> perviousMothBtn;
    std::shared_ptr<ui::Label> currentShowDate;
    std::shared_ptr<ui::Button> nextMonthBtn;
    // Kept for callers; the title label keeps its own look.
    ui::Color titleColor = ui::Color::black();
    ui::Font titleFont = ui::Font::system(17);
    std::weak_ptr<LCCalendarSelectorHeaderDelegate> delegate;

  private:
    void initialize();
};

}  // namespace lumesca
