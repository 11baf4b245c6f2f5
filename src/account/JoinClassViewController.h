#pragma once

#include <memory>

#include "screens/BaseViewController.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace lumesca {

// Asks how a logged-in user joins a further class: with a class code, or by finding the school, grade and
// class. Every visit starts a new pass of the joining record: the choices of an earlier pass are cleared,
// while the account and the flow kind stay.
class JoinClassViewController : public BaseViewController {
  public:
    static constexpr int kClassCodeRowTag = 100;
    static constexpr int kSearchRowTag = 101;

    void viewDidLoad() override;

    void setButtons();
    void btnClicked(ui::Control& sender);

    const std::shared_ptr<ui::Label>& tipLabel();

  private:
    std::shared_ptr<ui::Label> tipLabel_;
};

}  // namespace lumesca
