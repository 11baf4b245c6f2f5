#pragma once

namespace ui {
class Control;
}

namespace lumesca {

// Hears the tap on a home page message cell's attendance icon.
class NotificationTableViewCellDelegate {
  public:
    virtual ~NotificationTableViewCellDelegate() = default;
    virtual void homeworkOneHundredBtnActionNotificationTableViewCellDelegate(ui::Control& /*button*/) {}
};

}  // namespace lumesca
