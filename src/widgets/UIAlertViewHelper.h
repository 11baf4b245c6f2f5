#pragma once

#include <memory>
#include <string>

#include "widgets/STAlertView.h"

namespace lumesca {

// Shortcuts that show the platform alert and report the chosen button to a callback. The title passed in
// is not shown: the alerts have none.
class UIAlertViewHelper {
  public:
    UIAlertViewHelper() = delete;

    // The message with "取消" (index 0) and "确定" (index 1).
    static std::shared_ptr<STAlertView> showWithTitle_message_clickBlock(const std::string& title,
                                                                         const std::string& message,
                                                                         STAlertView::ClickBlock clickBlock);
    // The message with the single button "确定" (index 0).
    static std::shared_ptr<STAlertView> showWithTitle_message_sureBlock(const std::string& title,
                                                                        const std::string& message,
                                                                        STAlertView::SureBlock sureBlock);
};

}  // namespace lumesca
