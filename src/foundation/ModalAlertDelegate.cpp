#include "foundation/ModalAlertDelegate.h"

#include "platform/os/RunLoop.h"

namespace lumesca {

std::shared_ptr<ModalAlertDelegate> ModalAlertDelegate::initWithRunLoop(os::RunLoop& runLoop) {
    return std::make_shared<ModalAlertDelegate>(runLoop);
}

void ModalAlertDelegate::alertClickedButtonAtIndex(ui::Alert& alert, int index) {
    if (index >= 0) {
        alertView_clickedButtonAtIndex(alert, static_cast<std::size_t>(index));
    }
}

void ModalAlertDelegate::alertView_clickedButtonAtIndex(ui::Alert&, std::size_t index) {
    index_ = index;
    currentLoop_.stop();
}

}  // namespace lumesca
