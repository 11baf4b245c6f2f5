#pragma once

#include <memory>
#include <utility>

#include "platform/os/Clock.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace lumesca {

class SelectMonthViewDelegate {
  public:
    virtual ~SelectMonthViewDelegate() = default;
    // The month a press moved to: the shown date shifted by one whole month.
    virtual void previousMonthBtnActionSelectMonthViewDelegate(os::Seconds date) = 0;
    virtual void nextMonthBtnActionSelectMonthViewDelegate(os::Seconds date) = 0;
};

// A bar that switches between the current month and the five months before it, shown as "yyyy-MM", with
// an arrow button on each side; an arrow that leads nowhere is hidden.
class SelectMonthView : public ui::View {
  public:
    static constexpr int kEarliestOffset = -5;
    static constexpr double kButtonWidth = 50;

    using View::View;

    // Lays the bar out within its frame and shows the current month.
    void creatSelectMonthViewItem();

    void previousMonthBtnAction();
    void nextMonthBtnAction();

    // The date one month earlier or later, keeping the day and the time where the month has them.
    static os::Seconds previousMonth(os::Seconds date);
    static os::Seconds nextMonth(os::Seconds date);

    const std::shared_ptr<ui::Button>& previousMonthBtn() const { return previousMonthBtn_; }
    const std::shared_ptr<ui::Button>& nextMonthBtn() const { return nextMonthBtn_; }
    const std::shared_ptr<ui::Label>& currentShowMonth() const { return currentShowMonth_; }
    os::Seconds currentShowMonthDate() const { return currentShowMonthDate_; }
    // Months from the current one to the one shown: 0 down to -5.
    int previousNum() const { return previousNum_; }
    void setDelegate(std::weak_ptr<SelectMonthViewDelegate> delegate) { delegate_ = std::move(delegate); }

  private:
    void showMonth(os::Seconds date);

    std::shared_ptr<ui::Button> previousMonthBtn_;
    std::shared_ptr<ui::Button> nextMonthBtn_;
    std::shared_ptr<ui::Label> currentShowMonth_;
    os::Seconds currentShowMonthDate_ = 0;
    int previousNum_ = 0;
    std::weak_ptr<SelectMonthViewDelegate> delegate_;
};

}  // namespace lumesca
