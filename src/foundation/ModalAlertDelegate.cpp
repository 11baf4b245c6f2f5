#include "foundation/ModalAlertDelegate.h"

#include "platform/os/RunLoop.h"

namespace lumesca {

void ModalAlertDelegate::alertView_clickedButtonAtIndex(ui::Alert&, int index) {
    if (chosen_) {
        return;
    }
    index_ = index;
    chosen_ = true;
    // A stop while nobody waits would end some other run of the loop.
    if (waiting_) {
        runLoop_.stop();
    }
}

void ModalAlertDelegate::waitForChoice() {
    // A stop ends the innermost run. When a prompt further out is answered while this one waits, its stop
    // ends this run instead of its own; that stop is handed on once this prompt is answered.
    int stopsForOuterRuns = 0;
    while (!chosen_) {
        waiting_ = true;
        runLoop_.run();
        waiting_ = false;
        if (!chosen_) {
            ++stopsForOuterRuns;
        }
    }
    for (; stopsForOuterRuns > 0; --stopsForOuterRuns) {
        runLoop_.stop();
    }
}

void ModalAlertDelegate::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    alertView_clickedButtonAtIndex(alert, index);
}

void ModalAlertDelegate::alertDidDismissWithButtonIndex(ui::Alert& alert, int index) {
    alertView_clickedButtonAtIndex(alert, index);
}

}  // namespace lumesca
