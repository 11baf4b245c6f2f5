/*
 * Forwards a button press from the platform's delegate call to the stored callbacks.
 */
#include "widgets/STAlertView.h"

#include "foundation/Log.h"

namespace lumesca {

STAlertView::~STAlertView() {
    LOG_DEBUG("STAlertView dealloc");
}

void STAlertView::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    alertView_clickedButtonAtIndex(alert, index);
}

void STAlertView::alertView_clickedButtonAtIndex(ui::Alert&, int index) {
    if (clickBlock_) {
        // Runs a copy, so the callback can replace clickBlock_ while it is still executing.
        const auto block = clickBlock_;
        block(index);
    }
    if (sureBlock_) {
        const auto block = sureBlock_;
        block();
    }
}

}  // namespace lumesca
