#pragma once

#include <memory>

#include "platform/ui/Alert.h"

namespace os {
class RunLoop;
}

namespace lumesca {

// The delegate of a blocking alert: remembers the run loop that waits for the answer and stops it when a
// button is chosen. Main thread only.
class ModalAlertDelegate : public ui::AlertDelegate {
  public:
    explicit ModalAlertDelegate(os::RunLoop& runLoop) : runLoop_(runLoop) {}

    static std::shared_ptr<ModalAlertDelegate> initWithRunLoop(os::RunLoop& runLoop) {
        return std::make_shared<ModalAlertDelegate>(runLoop);
    }

    // Records the first choice and stops the loop if it waits for it.
    void alertView_clickedButtonAtIndex(ui::Alert& alert, int index);
    // The chosen index; 0 until a button is chosen.
    int index() const { return index_; }
    bool hasChosen() const { return chosen_; }

    // Runs the loop, nested, until a button is chosen; returns at once when one already is.
    void waitForChoice();

    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;
    // An alert taken away without a click answers with the index it was given, so no waiter is left behind.
    void alertDidDismissWithButtonIndex(ui::Alert& alert, int index) override;

  private:
    os::RunLoop& runLoop_;
    int index_ = 0;
    bool chosen_ = false;
    bool waiting_ = false;
};

}  // namespace lumesca
