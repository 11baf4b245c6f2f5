/*
 * Declares a form screen that is its own text and alert delegate, so typing, picker changes and
 * the final alert all come back to one object. The view getters are the way in to the form: they
 * create what is missing and return the stored member. The private helpers hold what the begin and
 * end sides share, and each side passes in its own action and members.
 */
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Alert.h"
#include "platform/ui/TextView.h"
#include "screens/BaseViewController.h"

namespace ui {
class Button;
class Control;
class DatePicker;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

// "请假": a parent asks leave for the selected child, from a first to a last day (both today at first) with
// a reason of at most 40 characters, sent with "createAttendance". Every view is made on first use. Stores
// nothing. Main thread only.
class ParentLeaveViewController : public BaseViewController,
                                  public ui::TextViewDelegate,
                                  public ui::AlertDelegate {
  public:
    static constexpr const char* kTitle = "请假";
    // Serves both the cut in textViewDidChange and the number the counter starts from, so the two
    // stay in step.
    static constexpr std::size_t kReasonLimit = 40;
    static constexpr const char* kEmptyReasonTip = "原因不能为空";
    static constexpr const char* kTransportFailureTip = "请求失败";
    // Hyphens have to stay the only separators: submitting strips hyphens alone, so slashes would
    // end up in the request.
    static constexpr const char* kDayPattern = "yyyy-MM-dd";

    void viewDidLoad() override;

    // ---- Actions ----
    void settingBtnClicked() override;
    void leaveBeginTimeBtnAction(ui::Control& sender);
    void leaveEndTimeBtnAction(ui::Control& sender);
    void timingBeginDatePickerAction(ui::Control& sender);
    void timingEndDatePickerAction(ui::Control& sender);
    // A touch on the screen outside its controls.
    void backgroundTapped();

    // ---- Reason box ----
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    bool shouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;

    void alertClickedButtonAtIndex(ui::Alert& alert, int index) override;

    // ---- Views, made on first use ----
    const std::shared_ptr<ui::View>& leaveBeginTimeView();
    const std::shared_ptr<ui::View>& leaveEndTimeView();
    const std::shared_ptr<ui::Label>& leaveBeginTimeShowLabel();
    const std::shared_ptr<ui::Label>& leaveEndTimeShowLabel();
    const std::shared_ptr<ui::Button>& leaveBeginTimeBtn();
    const std::shared_ptr<ui::Button>& leaveEndTimeBtn();
    const std::shared_ptr<ui::TextView>& leaveReasonTextView();
    const std::shared_ptr<ui::Label>& textViewRemind();
    const std::shared_ptr<ui::Label>& currentContentNumberlabel();
    const std::shared_ptr<ui::DatePicker>& timingBeginDatePicker();
    const std::shared_ptr<ui::DatePicker>& timingEndDatePicker();

    // Both strings are empty until their picker first reports a change, although the labels
    // already show today; submitting reads the labels, not these.
    std::string timingBeginStr;
    std::string timingEndStr;

  private:
    void setItemFrame();
    // dayLabel and button are outputs. They must be the members that belong to the box being made,
    // because the getters return those members after the call.
    std::shared_ptr<ui::View> makeDayBox(ui::Rect frame, const char* caption, std::shared_ptr<ui::Label>& dayLabel,
                                         std::shared_ptr<ui::Button>& button,
                                         void (ParentLeaveViewController::*action)(ui::Control&));
    std::shared_ptr<ui::DatePicker> makePicker(void (ParentLeaveViewController::*action)(ui::Control&));
    void showDay(const ui::DatePicker& picker, std::string& store, ui::Label& label);
    void hidePickers();
    void showRemaining(std::size_t length);
    void showTip(const std::string& text);
    void leaveAnswered(const nlohmann::json& reply);

    std::shared_ptr<ui::View> leaveBeginTimeView_;
    std::shared_ptr<ui::View> leaveEndTimeView_;
    std::shared_ptr<ui::Label> leaveBeginTimeShowLabel_;
    std::shared_ptr<ui::Label> leaveEndTimeShowLabel_;
    std::shared_ptr<ui::Button> leaveBeginTimeBtn_;
    std::shared_ptr<ui::Button> leaveEndTimeBtn_;
    // Made by setItemFrame and not by a getter, so nothing guards it against being made twice.
    std::shared_ptr<ui::ImageView> leaveArrowImage_;
    std::shared_ptr<ui::TextView> leaveReasonTextView_;
    std::shared_ptr<ui::Label> textViewRemind_;
    std::shared_ptr<ui::Label> currentContentNumberlabel_;
    // A null picker is one that has not been asked for yet; hidePickers and the two day buttons
    // test for that before hiding it.
    std::shared_ptr<ui::DatePicker> timingBeginDatePicker_;
    std::shared_ptr<ui::DatePicker> timingEndDatePicker_;
};

}  // namespace lumesca
