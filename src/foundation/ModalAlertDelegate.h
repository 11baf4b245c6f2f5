#pragma once

#include <cstddef>

#include "platform/ui/Alert.h"

namespace os {
class RunLoop;
}

namespace lumesca {

// Lets a caller wait for the answer to an alert: the caller makes one with the loop it is about to run,
// gives it to the alert as delegate, shows the alert and runs the loop; the first button chosen stops
// that loop and is kept in index().
class ModalAlertDelegate : public ui::AlertDelegate {
  public:
    static std::shared_ptr<ModalAlertDelegate> initWithRunLoop(os::RunLoop& runLoop);
    explicit ModalAlertDelegate(os::RunLoop& runLoop) : currentLoop_(runLoop) {}

    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;
    void alertView_clickedButtonAtIndex(ui::Alert& alert, std::size_t index);

    // The chosen button; 0 until one is chosen.
    std::size_t index() const { return index_; }

  private:
    os::RunLoop& currentLoop_;
    std::size_t index_ = 0;
};

}  // namespace lumesca
