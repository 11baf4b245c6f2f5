#pragma once

#include "screens/BaseViewController.h"

namespace lumesca {

// The contacts tab's "更多": two rows, sending the class code to invite people (1001) and applying to
// join a class (1002). Main thread only.
class ContactMoreViewController : public BaseViewController {
  public:
    static constexpr int kInviteRowTag = 1001;
    static constexpr int kJoinRowTag = 1002;
    static constexpr double kRowHeight = 50;

    void viewDidLoad() override;
    void createView();
    // Acts on the tag of the tapped row.
    void imgTap(int tag);
};

}  // namespace lumesca
