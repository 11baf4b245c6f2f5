#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"

namespace lumesca {

// The platform alert as its own delegate, reporting the chosen button to callbacks: the click block with
// the button's index, then the sure block whatever the index.
class STAlertView : public ui::AlertView, public ui::AlertDelegate {
  public:
    using ClickBlock = std::function<void(int index)>;
    using SureBlock = std::function<void()>;

    using AlertView::AlertView;
    ~STAlertView() override;

    void setClickBlock(ClickBlock block) { clickBlock_ = std::move(block); }
    void setSureBlock(SureBlock block) { sureBlock_ = std::move(block); }

    void alertView_clickedButtonAtIndex(ui::Alert& alert, int index);
    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;

  private:
    ClickBlock clickBlock_;
    SureBlock sureBlock_;
};

}  // namespace lumesca
