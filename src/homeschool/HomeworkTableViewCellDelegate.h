#pragma once

#include "platform/ui/TextRange.h"

namespace ui {
class Control;
class TextView;
}  // namespace ui

namespace lumesca {

// What the compose cells tell the composer that owns them. Every operation is optional: the defaults do
// nothing, so a composer answers only what its rows can report.
class HomeworkTableViewCellDelegate {
  public:
    virtual ~HomeworkTableViewCellDelegate() = default;
    virtual void addRecipientBtnActionDelegate(ui::Control& /*sender*/) {}
    virtual void selectSubjectBtnActionDelegate(ui::Control& /*sender*/) {}
    // After the copy-to-self box has flipped.
    virtual void issendselfDelegate(ui::Control& /*sender*/) {}
    virtual void deleteRecordVoiceBtnActionDelegate(ui::Control& /*sender*/) {}
    virtual void palyRecordVoiceBtnActionDelegate(ui::Control& /*sender*/) {}
    virtual void saveModelBtnActionDelegate(ui::Control& /*sender*/) {}
    virtual void timingCancelBtnDelegate(ui::Control& /*sender*/) {}
    virtual void viewHistoryBtnActionDelegate(ui::Control& /*sender*/) {}
    virtual void textViewDidBeginEditingDelegate(ui::TextView& /*textView*/) {}
    // Editing of the body ended: the composer takes the typed text from here.
    virtual void textViewDidEndEditingDelegate(ui::TextView& /*textView*/) {}
    virtual void reloadTable_isPaste_range(bool /*isPaste*/, ui::TextRange /*range*/, double /*height*/) {}
    virtual void reloadTable_range(ui::TextRange /*range*/, double /*height*/) {}
    virtual void changetheheight(double /*height*/) {}
};

}  // namespace lumesca
