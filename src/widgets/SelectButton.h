#pragma once

#include <memory>

#include "platform/ui/Button.h"

namespace lumesca {

// One option row of the pick-one box: the title on the left, a check mark on the right (ticked while
// selected) and a thin line along the bottom.
class SelectButton : public ui::Button {
  public:
    static constexpr double kWidth = 240;
    static constexpr double kHeight = 40;

    explicit SelectButton(ui::Rect frame = {}) : Button(frame) {}
    void init() override;

    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<ui::View> bottomLine_;
};

}  // namespace lumesca
