/*
 * Builds a leave form, keeps the days and the reason in the views themselves, and sends them as
 * one request. Loading the view lays out two day boxes, the reason box and its counter; pressing a
 * day box opens a date picker, whose changes are written into that box's label. Submitting reads
 * the labels and the reason text, so what is shown is what is sent. The reply ends either in a tip
 * over the intact form or in a success alert, and answering that alert leaves the screen.
 */
#include "attendance/ParentLeaveViewController.h"

#include <nlohmann/json.hpp>

#include "account/FormBackgroundTap.h"
#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DateExtensions.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/StringOperations.h"
#include "foundation/TextViewLengthRestrain.h"
#include "foundation/Utf16.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ParentLeaveViewController)

namespace {

constexpr double kLeaveBoxHeight = 80;
constexpr double kLeaveArrowWidth = 30;
constexpr double kLeaveMargin = 15;
constexpr double kLeaveCaptionHeight = 20;
constexpr double kLeaveReasonHeight = 120;
constexpr double kLeaveCounterHeight = 20;
constexpr double kLeavePickerHeight = 216;

ui::Color leaveGrey() {
    return ui::Color::rgb(188, 188, 188);
}

std::string leaveRemainingText(std::size_t remaining) {
    return "您可以输入" + std::to_string(remaining) + "个字";
}

}  // namespace

void ParentLeaveViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::white());
    addFormBackgroundTapView(*view(), [weak = std::weak_ptr(selfAs(this))] {
        if (const auto screen = weak.lock()) {
            screen->backgroundTapped();
        }
    });
    setItemFrame();
    // Both labels start with today in the pattern the pickers write, so a parent who never opens a
    // picker still sends two well-formed days.
    const std::string today = DateExtensions::stringWithFormat(os::now(), kDayPattern);
    leaveBeginTimeShowLabel()->setText(today);
    leaveEndTimeShowLabel()->setText(today);
    m_rightBtn->setTitle("提交");
    m_rightBtn->titleLabel()->setFont(ui::Font::system(16));
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setFrame({ui::Screen::main().width() - 60, 27, 50, 30});
}

// Calls the getters for their side effect: each makes its view and adds it to the screen. At width
// 320 the begin box covers 0 to 145, the arrow 145 to 175 and the end box 175 to 320. Unlike the
// getters, a second call here would add a second arrow.
void ParentLeaveViewController::setItemFrame() {
    leaveBeginTimeView();
    leaveEndTimeView();
    const double width = ui::Screen::main().width();
    leaveArrowImage_ = ui::make<ui::ImageView>(ui::Rect{(width - kLeaveArrowWidth) / 2, kNavigationBarHeight,
                                                        kLeaveArrowWidth, kLeaveBoxHeight});
    leaveArrowImage_->setImage(ui::Image::named("parent_leave_view_arrow_image"));
    view()->addSubview(leaveArrowImage_);
    leaveReasonTextView();
    currentContentNumberlabel();
}

// Builds one box, adds it to the screen and hands the label and button back through the reference
// arguments, which are the members of the begin or the end side. The caller stores the returned
// box, and that stored box is what stops a second build.
std::shared_ptr<ui::View> ParentLeaveViewController::makeDayBox(
    ui::Rect frame, const char* caption, std::shared_ptr<ui::Label>& dayLabel, std::shared_ptr<ui::Button>& button,
    void (ParentLeaveViewController::*action)(ui::Control&)) {
    auto box = ui::make<ui::View>(frame);
    box->setBackgroundColor(ui::Color::clear());
    auto captionLabel = ui::make<ui::Label>(
        ui::Rect{kLeaveMargin, kLeaveMargin, frame.width() - kLeaveMargin, kLeaveCaptionHeight});
    captionLabel->setText(caption);
    captionLabel->setTextColor(ui::Color::hex("#AEA7A7"));
    captionLabel->setFont(ui::Font::system(14));
    captionLabel->setTextAlignment(ui::TextAlignment::Left);
    box->addSubview(captionLabel);
    // In an 80 high box the caption ends at 35, so this label starts at 40 and gets 80 - 20 - 30 -
    // 5 = 25, which leaves a margin of 15 below it.
    dayLabel = ui::make<ui::Label>(ui::Rect{kLeaveMargin, captionLabel->frame().maxY() + 5,
                                            frame.width() - kLeaveMargin, frame.height() - kLeaveCaptionHeight -
                                                                              2 * kLeaveMargin - 5});
    dayLabel->setTextColor(ui::Color::hex("#4F4F4F"));
    dayLabel->setFont(ui::Font::boldSystem(24));
    box->addSubview(dayLabel);
    // The clear button covers the whole box and goes in last, above both labels, so a touch on the
    // caption or on the day counts as a press.
    button = ui::make<ui::Button>(ui::Rect{0, 0, frame.width(), frame.height()});
    button->setBackgroundColor(ui::Color::clear());
    button->addTarget(selfAs(this), action, ui::ControlEvent::TouchUpInside);
    box->addSubview(button);
    view()->addSubview(box);
    return box;
}

const std::shared_ptr<ui::View>& ParentLeaveViewController::leaveBeginTimeView() {
    if (!leaveBeginTimeView_) {
        const double width = (ui::Screen::main().width() - kLeaveArrowWidth) / 2;
        leaveBeginTimeView_ =
            makeDayBox({0, kNavigationBarHeight, width, kLeaveBoxHeight}, "请假开始时间", leaveBeginTimeShowLabel_,
                       leaveBeginTimeBtn_, &ParentLeaveViewController::leaveBeginTimeBtnAction);
    }
    return leaveBeginTimeView_;
}

const std::shared_ptr<ui::View>& ParentLeaveViewController::leaveEndTimeView() {
    if (!leaveEndTimeView_) {
        const double width = (ui::Screen::main().width() - kLeaveArrowWidth) / 2;
        leaveEndTimeView_ = makeDayBox({width + kLeaveArrowWidth, kNavigationBarHeight, width, kLeaveBoxHeight},
                                       "请假结束时间", leaveEndTimeShowLabel_, leaveEndTimeBtn_,
                                       &ParentLeaveViewController::leaveEndTimeBtnAction);
    }
    return leaveEndTimeView_;
}

// The label exists only once its box is built, so the box getter runs first; returning the member
// directly could give null. The other label getter and the two button getters work the same way.
const std::shared_ptr<ui::Label>& ParentLeaveViewController::leaveBeginTimeShowLabel() {
    leaveBeginTimeView();
    return leaveBeginTimeShowLabel_;
}

const std::shared_ptr<ui::Label>& ParentLeaveViewController::leaveEndTimeShowLabel() {
    leaveEndTimeView();
    return leaveEndTimeShowLabel_;
}

const std::shared_ptr<ui::Button>& ParentLeaveViewController::leaveBeginTimeBtn() {
    leaveBeginTimeView();
    return leaveBeginTimeBtn_;
}

const std::shared_ptr<ui::Button>& ParentLeaveViewController::leaveEndTimeBtn() {
    leaveEndTimeView();
    return leaveEndTimeBtn_;
}

// This getter and textViewRemind call each other. Each assigns its own member before making the
// call, so the nested call finds it set and returns, and either may be called first.
const std::shared_ptr<ui::TextView>& ParentLeaveViewController::leaveReasonTextView() {
    if (!leaveReasonTextView_) {
        const double width = ui::Screen::main().width();
        leaveReasonTextView_ = ui::make<ui::TextView>(ui::Rect{
            kLeaveMargin, kNavigationBarHeight + kLeaveBoxHeight + kLeaveMargin, width - 2 * kLeaveMargin,
            kLeaveReasonHeight});
        leaveReasonTextView_->setBackgroundColor(ui::Color::white());
        leaveReasonTextView_->setTextColor(ui::Color::black());
        leaveReasonTextView_->setFont(ui::Font::system(16));
        leaveReasonTextView_->setCornerRadius(8);
        leaveReasonTextView_->setBorderWidth(0.5);
        leaveReasonTextView_->setBorderColor(leaveGrey());
        leaveReasonTextView_->setTextViewDelegate(std::weak_ptr<ui::TextViewDelegate>(selfAs(this)));
        view()->addSubview(leaveReasonTextView_);
        textViewRemind();
    }
    return leaveReasonTextView_;
}

const std::shared_ptr<ui::Label>& ParentLeaveViewController::textViewRemind() {
    if (!textViewRemind_) {
        textViewRemind_ = ui::make<ui::Label>(ui::Rect{5, 5, 200, kLeaveCaptionHeight});
        textViewRemind_->setText("请输入请假原因");
        textViewRemind_->setTextColor(ui::Color::lightGray());
        textViewRemind_->setFont(ui::Font::system(14));
        textViewRemind_->setTextAlignment(ui::TextAlignment::Left);
        leaveReasonTextView()->addSubview(textViewRemind_);
    }
    return textViewRemind_;
}

// Placed from the reason box's frame, so that box is built first. With N for the navigation bar
// height, the reason box runs from N + 95 to N + 215 and the counter from N + 220 to N + 240.
const std::shared_ptr<ui::Label>& ParentLeaveViewController::currentContentNumberlabel() {
    if (!currentContentNumberlabel_) {
        const auto reasonFrame = leaveReasonTextView()->frame();
        currentContentNumberlabel_ = ui::make<ui::Label>(
            ui::Rect{reasonFrame.minX(), reasonFrame.maxY() + 5, reasonFrame.width(), kLeaveCounterHeight});
        currentContentNumberlabel_->setTextAlignment(ui::TextAlignment::Right);
        currentContentNumberlabel_->setTextColor(leaveGrey());
        currentContentNumberlabel_->setFont(ui::Font::system(14));
        currentContentNumberlabel_->setText(leaveRemainingText(kReasonLimit));
        view()->addSubview(currentContentNumberlabel_);
    }
    return currentContentNumberlabel_;
}

// The pickers offer no day before the one they are made on. They work in the device's zone, the zone in
// which the labels and the request write the days.
std::shared_ptr<ui::DatePicker> ParentLeaveViewController::makePicker(
    void (ParentLeaveViewController::*action)(ui::Control&)) {
    const auto& screen = ui::Screen::main();
    auto picker = ui::make<ui::DatePicker>(
        ui::Rect{0, screen.height() - kLeavePickerHeight, screen.width(), kLeavePickerHeight});
    picker->setMode(ui::DatePickerMode::Date);
    picker->setBackgroundColor(leaveGrey());
    picker->setHidden(true);
    // One reading of the clock serves both calls; with two, the minimum could fall just after the
    // starting date.
    const os::Seconds made = os::now();
    picker->setDate(made);
    picker->setMinimumDate(made);
    picker->addTarget(selfAs(this), action, ui::ControlEvent::ValueChanged);
    view()->addSubview(picker);
    return picker;
}

const std::shared_ptr<ui::DatePicker>& ParentLeaveViewController::timingBeginDatePicker() {
    if (!timingBeginDatePicker_) {
        timingBeginDatePicker_ = makePicker(&ParentLeaveViewController::timingBeginDatePickerAction);
        timingBeginDatePicker_->setAccessibilityLabel("请假开始时间");
    }
    return timingBeginDatePicker_;
}

const std::shared_ptr<ui::DatePicker>& ParentLeaveViewController::timingEndDatePicker() {
    if (!timingEndDatePicker_) {
        timingEndDatePicker_ = makePicker(&ParentLeaveViewController::timingEndDatePickerAction);
        timingEndDatePicker_->setAccessibilityLabel("请假结束时间");
    }
    return timingEndDatePicker_;
}

// Closes the keyboard, then swaps the pickers, which share one frame at the bottom of the screen.
// The other picker is tested through its member, not its getter, because the getter would build a
// picker merely to hide it.
void ParentLeaveViewController::leaveBeginTimeBtnAction(ui::Control& /*sender*/) {
    leaveReasonTextView()->resignFirstResponder();
    timingBeginDatePicker()->setHidden(false);
    view()->bringSubviewToFront(timingBeginDatePicker());
    if (timingEndDatePicker_) {
        timingEndDatePicker_->setHidden(true);
    }
}

void ParentLeaveViewController::leaveEndTimeBtnAction(ui::Control& /*sender*/) {
    leaveReasonTextView()->resignFirstResponder();
    timingEndDatePicker()->setHidden(false);
    view()->bringSubviewToFront(timingEndDatePicker());
    if (timingBeginDatePicker_) {
        timingBeginDatePicker_->setHidden(true);
    }
}

// The label is the copy that submitting reads; the string keeps the same text in the public field.
void ParentLeaveViewController::showDay(const ui::DatePicker& picker, std::string& store, ui::Label& label) {
    store = DateExtensions::stringWithFormat(picker.date(), kDayPattern);
    label.setText(store);
}

void ParentLeaveViewController::timingBeginDatePickerAction(ui::Control& /*sender*/) {
    showDay(*timingBeginDatePicker(), timingBeginStr, *leaveBeginTimeShowLabel());
}

void ParentLeaveViewController::timingEndDatePickerAction(ui::Control& /*sender*/) {
    showDay(*timingEndDatePicker(), timingEndStr, *leaveEndTimeShowLabel());
}

void ParentLeaveViewController::hidePickers() {
    for (const auto* picker : {&timingBeginDatePicker_, &timingEndDatePicker_}) {
        if (*picker) {
            (*picker)->setHidden(true);
        }
    }
}

// Either a picker or the keyboard may be open, so both are dealt with. Ending the editing leads to
// textViewDidEndEditing, which puts the placeholder back over an empty box.
void ParentLeaveViewController::backgroundTapped() {
    hidePickers();
    view()->endEditing(true);
}

void ParentLeaveViewController::textViewDidBeginEditing(ui::TextView& /*textView*/) {
    hidePickers();
    textViewRemind()->setHidden(true);
}

void ParentLeaveViewController::textViewDidEndEditing(ui::TextView& textView) {
    if (textView.text().empty()) {
        textViewRemind()->setHidden(false);
    }
}

// A lone line break is taken as the return key: it closes the keyboard and is not inserted. Longer
// text that merely contains a break, such as two pasted lines, is let through.
bool ParentLeaveViewController::shouldChangeText(ui::TextView& textView, ui::TextRange /*range*/,
                                                 const std::string& replacement) {
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

void ParentLeaveViewController::textViewDidChange(ui::TextView& textView) {
    // Pinyin still being composed is neither cut nor counted.
    if (ui::Keyboard::shared().primaryLanguage() == "zh-Hans" && textView.markedTextRange()) {
        return;
    }
    // Cuts first and counts after, so the counter describes the text that stays.
    TextViewLengthRestrain::restrainLengthTo(textView, kReasonLimit);
    showRemaining(Utf16::length(textView.text()));
}

// The comparison comes first because the lengths are unsigned: 40 - 12 gives 28, but 40 - 45 would
// wrap to a huge number, so a length of 40 or more shows 0.
void ParentLeaveViewController::showRemaining(std::size_t length) {
    currentContentNumberlabel()->setText(leaveRemainingText(length < kReasonLimit ? kReasonLimit - length : 0));
}

void ParentLeaveViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// Blanks are removed only for the test; the reason is sent as typed. The check comes before the
// waiting view, so a form stopped here has none to take down.
void ParentLeaveViewController::settingBtnClicked() {
    const std::string reason = leaveReasonTextView()->text();
    if (StringOperations::removeBlankSpace(reason).empty()) {
        showTip(kEmptyReasonTip);
        return;
    }
    showWaitingView();
    // Turns a shown 2024-03-05 into 20240305 for the request. It works on a by-value copy, so the
    // label keeps its hyphens.
    const auto compactDay = [](std::string day) {
        std::erase(day, '-');
        return day;
    };
    const std::string childId =
        os::UserDefaults::standard()->stringForKey(KEY_CURRENT_CHILERENID).value_or(std::string());
    // The callbacks hold the screen weakly: if it is gone before the reply, they find nothing and
    // do nothing.
    const std::weak_ptr<ParentLeaveViewController> weak = selfAs(this);
    HttpConnctionManager::sharedInstance().createQingjia_classId_fromDate_toDate_reason_successBlock_failedBolck(
        childId, "", compactDay(leaveBeginTimeShowLabel()->text()), compactDay(leaveEndTimeShowLabel()->text()),
        reason,
        [weak](const nlohmann::json& reply) {
            if (const auto screen = weak.lock()) {
                screen->leaveAnswered(reply);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->removeWaitingView();
                screen->showTip(kTransportFailureTip);
            }
        });
}

// Handles accepted and refused replies alike, so the waiting view goes first for both. A refusal
// leaves the days and the reason in place to be sent again.
void ParentLeaveViewController::leaveAnswered(const nlohmann::json& reply) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        showTip(replyRefusalText(reply));
        return;
    }
    auto alert = ui::make<ui::AlertView>("提示", "请假成功", std::string("确定"), std::vector<std::string>{});
    alert->setDelegate(std::weak_ptr<ui::AlertDelegate>(selfAs(this)));
    alert->show();
}

// The success alert is the one alert made here and it has a single button, so neither argument is
// looked at. Outside a navigation stack there is nothing to pop.
void ParentLeaveViewController::alertClickedButtonAtIndex(ui::Alert& /*alert*/, int /*index*/) {
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
