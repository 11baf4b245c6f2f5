#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screens/BaseViewController.h"

namespace ui {
class Button;
class Control;
}  // namespace ui

namespace lumesca {

// The app list's filter: three single-choice groups of option buttons, told apart by their tags, each
// storing the decimal text the list sends with its page requests. Confirm reloads the list; the back
// button keeps the values chosen so far. Main thread only.
class AppSiftViewController : public BaseViewController {
  public:
    static constexpr const char* kTitle = "筛选";
    static constexpr int kFirstPeriodTag = 10;
    static constexpr int kLastPeriodTag = 14;
    static constexpr int kFirstUserTypeTag = 100;
    static constexpr int kLastUserTypeTag = 103;
    static constexpr int kFirstPayStateTag = 1000;
    static constexpr int kLastPayStateTag = 1003;

    void viewDidLoad() override;

    // Chooses the option of this tag in its group; tags outside the three groups are ignored.
    void resetButtonWithTag(int tag);
    void itemSelected(ui::Control& sender);
    // Every group back to its first option ("0").
    void resetAction();
    // Calls the completion, then pops.
    void confirmAction();

    const std::string& period() const { return period_; }
    const std::string& userType() const { return userType_; }
    const std::string& payState() const { return payState_; }
    std::function<void()> siftCompletionBlock;

  private:
    void addGroup(const std::string& heading, const std::vector<std::pair<int, std::string>>& options,
                  double& y);
    void markSelected(int firstTag, int lastTag, int chosen);

    std::string period_ = "0";
    std::string userType_ = "0";
    std::string payState_ = "0";
    // The chosen option of each group, so that the buttons show the choice when the view is built again.
    std::array<int, 3> chosenTags_{kFirstPeriodTag, kFirstUserTypeTag, kFirstPayStateTag};
    std::vector<std::shared_ptr<ui::Button>> optionButtons_;
};

}  // namespace lumesca
