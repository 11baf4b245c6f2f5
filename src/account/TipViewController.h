#pragma once

#include <memory>

#include "screens/BaseViewController.h"

namespace ui {
class Label;
}

namespace lumesca {

// Shown instead of the self-service opening to users of another carrier's network: they order the plan by
// SMS to the carrier's short number, from the phone's own messaging.
class TipViewController : public BaseViewController {
  public:
    void viewDidLoad() override;
    void setUI();

    const std::shared_ptr<ui::Label>& instructionLabel() const { return instructionLabel_; }
    const std::shared_ptr<ui::Label>& reminderLabel() const { return reminderLabel_; }

  private:
    std::shared_ptr<ui::Label> instructionLabel_;
    std::shared_ptr<ui::Label> reminderLabel_;
};

}  // namespace lumesca
