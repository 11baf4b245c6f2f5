#pragma once

#include <string>

namespace lumesca {

class CommonAlertView;

// What was pressed on a CommonAlertView. Every operation is optional: the defaults do nothing. The alert
// passes itself along, so a screen with several alerts tells them apart by the alert's tag.
class CommonAlertViewDelegate {
  public:
    virtual ~CommonAlertViewDelegate() = default;

    // Message form: 0 for the cancel button, 1 for the action button.
    virtual void alertView_clickButtonWithIndex(CommonAlertView& /*alertView*/, int /*index*/) {}
    // List form: the index of the row pressed.
    virtual void alertView_itemSelectWithIndex(CommonAlertView& /*alertView*/, int /*index*/) {}
    // Input form: the text when the action button is pressed.
    virtual void refreshTextWithStr(const std::string& /*text*/) {}
};

}  // namespace lumesca
