#pragma once

#include <string>

#include "platform/ui/IndexPath.h"

namespace ui {
class Control;
}

namespace lumesca {

// What a message row reports to the list that owns it. Every report is optional: the defaults do nothing.
class HomeworkListTableViewCellDelegate {
  public:
    virtual ~HomeworkListTableViewCellDelegate() = default;
    // Reply to the row's sender.
    virtual void replayBtnActionHomeworkListTableViewCellDelegate_indexPath(ui::Control& /*button*/,
                                                                            const ui::IndexPath& /*indexPath*/) {}
    // Call the row's sender.
    virtual void callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(
        ui::Control& /*button*/, const ui::IndexPath& /*indexPath*/) {}
    // The timed send of this message was cancelled (or the cancel was answered): reload.
    virtual void needRefreshWithMessageID(const std::string& /*messageId*/) {}
    // Share this message.
    virtual void shareBtnClickWithMessageID(const std::string& /*messageId*/) {}
};

}  // namespace lumesca
