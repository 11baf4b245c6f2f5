/*
 * Shows a panel that checks the user's phone number by a text message code. init lays out the
 * notice, the warning and the input box from top to bottom, then asks the server for the known
 * number. getCodeClicked requests a code and starts the countdown on its button; confirmClicked
 * sends number and code, and a good reply goes to the delegate. PhoneCheckRules judges the input
 * at each of these steps, and server answers and timer ticks reach the panel through weak
 * pointers.
 */
#include "campaigns/CheckPhoneNumView.h"

#include <fmt/format.h>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "campaigns/CheckPhoneNumDelegate.h"
#include "campaigns/PhoneCheckBox.h"
#include "campaigns/PhoneCheckRules.h"
#include "foundation/DataGetters.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Utf16.h"
#include "platform/os/Device.h"
#include "platform/os/Timer.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kCheckPanelInset = 20;
constexpr double kCheckPanelWarningGap = 10;
constexpr double kCheckPanelWarningHeight = 40;
constexpr double kCheckPanelBoxHeight = 150;
constexpr double kCheckPanelNavigationBar = 44;

// The UTF-16 range of the first `part` in `text`; nothing found gives an empty range.
ui::TextRange checkPanelRangeOf(const std::string& text, const std::string& part) {
    const auto at = text.find(part);
    if (at == std::string::npos) {
        return {0, 0};
    }
    // The search works in UTF-8 bytes but the text styles count UTF-16 units, so both numbers are
    // converted. A part that follows three Chinese characters is found at byte 9 and gets the
    // location 3.
    return {Utf16::length(std::string_view(text).substr(0, at)), Utf16::length(part)};
}

}  // namespace

CheckPhoneNumView::CheckPhoneNumView(ui::Rect frame) : ui::View(frame) {}

// The repeating timer does not keep the panel alive, so the panel can go in the middle of a
// countdown and has to stop the timer itself.
CheckPhoneNumView::~CheckPhoneNumView() {
    if (timer_) {
        timer_->invalidate();
    }
}

// The building is done here and not in the constructor because buildBox and fillPhoneFromServer
// need a shared pointer to the panel, which does not exist while the constructor runs.
void CheckPhoneNumView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
    buildNotice();
    // Each part is placed from the bottom edge of the one above, so the order of the steps
    // matters. A notice 60 high ends at 80, which puts the warning at 90 to 130 and the box at 140
    // to 290.
    const double warningTop = notice_->frame().maxY() + kCheckPanelWarningGap;
    tipsLabel_ = PhoneCheckBox::makeWarning(
        {kCheckPanelInset, warningTop, frame().width() - 2 * kCheckPanelInset, kCheckPanelWarningHeight});
    addSubview(tipsLabel_);
    buildBox(tipsLabel_->frame().maxY() + kCheckPanelWarningGap);
    // The room between the box and the bottom of the screen, less the navigation bar. With a
    // screen of 667 and a box ending at 290 it is 667 - 44 - 290 = 333.
    inputHeight_ = ui::Screen::main().height() - kCheckPanelNavigationBar - inputView_->frame().maxY();
    fillPhoneFromServer();
}

void CheckPhoneNumView::buildNotice() {
    const std::string name = LoginUserUtil::nameOfCurrentLoginer().value_or("");
    const std::string text = fmt::format(kNoticeFormat, name);
    ui::AttributedString notice(text);
    // The part is put together with the same name as the notice, so the greeting is found whatever
    // the name's length. If the wording of kNoticeFormat changes and the part no longer occurs,
    // the range is empty and nothing is coloured.
    notice.addForegroundColor(checkPanelRangeOf(text, "尊敬的" + name + ":"), ui::Color::hex("#61b965"));
    notice.addForegroundColor(checkPanelRangeOf(text, "摇红包"), ui::Color::red());
    ui::ParagraphStyle spacing;
    spacing.lineSpacing = 10;
    notice.addParagraphStyle({0, notice.length()}, spacing);

    const double width = frame().width() - 2 * kCheckPanelInset;
    // The height starts at 0 because it depends on how the user's name makes the text wrap. Font,
    // unlimited lines and styled text must all be set before sizeThatFits measures it; 10000 is
    // just a height the text will not reach.
    notice_ = ui::make<ui::Label>(ui::Rect{kCheckPanelInset, kCheckPanelInset, width, 0});
    notice_->setFont(ui::Font::system(16));
    notice_->setTextColor(ui::Color::black());
    notice_->setNumberOfLines(0);
    notice_->setAttributedText(notice);
    const ui::Size fitted = notice_->sizeThatFits({width, 10000});
    notice_->setFrame({kCheckPanelInset, kCheckPanelInset, width, fitted.height});
    addSubview(notice_);
}

void CheckPhoneNumView::buildBox(double top) {
    // The box is shared code, and these values give it this panel's look.
    PhoneCheckBox::Style style;
    style.phoneFieldFont16 = false;
    style.codeLabelFont = 16;
    style.codeFieldWidth = 80;
    style.codePlaceholder = false;
    style.codeButtonWidth = 60;
    style.codeButtonFont = 16;
    auto parts = PhoneCheckBox::make(
        {kCheckPanelInset, top, frame().width() - 2 * kCheckPanelInset, kCheckPanelBoxHeight}, style);
    inputView_ = parts.box;
    txtPhoneNum_ = parts.phone;
    txtCheckCode_ = parts.code;
    btnGetCode_ = parts.getCode;
    btnConfirm_ = parts.confirm;
    addSubview(inputView_);

    const auto self = selfAs(this);
    txtPhoneNum_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    txtCheckCode_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    // Remembers that the user has typed, so that a slow answer to fillPhoneFromServer does not
    // overwrite the number.
    txtPhoneNum_->addAction(ui::ControlEvent::EditingChanged,
                            [weak = std::weak_ptr<CheckPhoneNumView>(self)](ui::Control&) {
                                if (const auto panel = weak.lock()) {
                                    panel->phoneEdited_ = true;
                                }
                            });
    btnGetCode_->addTarget(self, &CheckPhoneNumView::getCodeClicked, ui::ControlEvent::TouchUpInside);
    btnConfirm_->addTarget(self, &CheckPhoneNumView::confirmClicked, ui::ControlEvent::TouchUpInside);
}

void CheckPhoneNumView::fillPhoneFromServer() {
    HttpConnctionManager::sharedInstance().getPersonalInfo_successedBlock_failedBolck(
        LoginUserUtil::userId(),
        [weak = std::weak_ptr<CheckPhoneNumView>(selfAs(this))](const nlohmann::json& reply) {
            const auto panel = weak.lock();
            // The answer is dropped when the panel is gone, when the user has begun to type or
            // when the server refused. The field then stays as it is, and the user can still enter
            // a number by hand.
            if (!panel || panel->phoneEdited_ || !isReplySuccess(reply)) {
                return;
            }
            const auto data = reply.find("data");
            if (data == reply.end() || !data->is_object()) {
                return;
            }
            // A reply without a phone leaves the field untouched instead of clearing it.
            if (const auto phone = dtoStringForKey(*data, "phone")) {
                panel->txtPhoneNum_->setText(*phone);
            }
        },
        [](const ApiOperationPtr&, const ApiError& error) {
            LOG_INFO("the user's phone number could not be had: {}", error.message);
        });
}

void CheckPhoneNumView::getCodeClicked(ui::Control&) {
    const std::string phone = txtPhoneNum_->text();
    // A number that fails the check sends no message and starts no countdown.
    if (!PhoneCheckRules::acceptsPhone(PhoneCheckRules::Form::Panel, phone)) {
        showTip(PhoneCheckRules::kBadPhone);
        return;
    }
    HttpConnctionManager::sharedInstance().sendVerifyCode_sendType_successedBlock_failedBolck(
        phone, PhoneCheckRules::kSmsType, [](const nlohmann::json&) {},
        [weak = std::weak_ptr<CheckPhoneNumView>(selfAs(this))](const ApiOperationPtr&, const ApiError&) {
            if (const auto panel = weak.lock()) {
                panel->showTip(kSendFailed);
            }
        });
    // The countdown does not wait for the reply. If the request fails, the tip appears and the
    // seconds go on running.
    startCountdown();
}

void CheckPhoneNumView::startCountdown() {
    // A countdown that is still running is stopped first; two timers would both lower timetick_
    // and halve the wait.
    if (timer_) {
        timer_->invalidate();
    }
    timetick_ = kCountdownSeconds;
    timer_ =
        os::Timer::scheduled(1, true, [weak = std::weak_ptr<CheckPhoneNumView>(selfAs(this))](os::Timer&) {
            if (const auto panel = weak.lock()) {
                panel->countdownTick();
            }
        });
}

void CheckPhoneNumView::countdownTick() {
    // The end is tested before the count goes down, so "0秒" stays for one full tick. From 2, the
    // ticks show "1秒" and "0秒", and the third stops the timer and gives the button back its title.
    if (timetick_ < 1) {
        timer_->invalidate();
        timer_.reset();
        btnGetCode_->setEnabled(true);
        btnGetCode_->setTitle(std::string(PhoneCheckRules::kCodeTitle));
        return;
    }
    --timetick_;
    btnGetCode_->setTitle(fmt::format("{}秒", timetick_));
    btnGetCode_->setEnabled(false);
}

void CheckPhoneNumView::confirmClicked(ui::Control&) {
    const std::string phone = txtPhoneNum_->text();
    const std::string code = txtCheckCode_->text();
    // The phone is judged before the code, so with both wrong the user sees one tip, about the
    // phone.
    if (!PhoneCheckRules::acceptsPhone(PhoneCheckRules::Form::Panel, phone)) {
        showTip(PhoneCheckRules::kBadPhone);
        return;
    }
    if (!PhoneCheckRules::acceptsCode(PhoneCheckRules::Form::Panel, code)) {
        showTip(PhoneCheckRules::kBadCode);
        return;
    }
    // One weak pointer serves both handlers, and the request does not keep a closed panel alive.
    const auto weak = std::weak_ptr<CheckPhoneNumView>(selfAs(this));
    HttpConnctionManager::sharedInstance().sendTelCode_Tel_Code_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(), phone, code,
        [weak](const nlohmann::json& reply) {
            const auto panel = weak.lock();
            if (!panel) {
                return;
            }
            if (!isReplySuccess(reply)) {
                // The refusal text is looked up with "desc" as the key for this reply.
                panel->showTip(PhoneCheckRules::refusalText(reply, "desc"));
                return;
            }
            // The delegate is held weakly and may be gone. The stored "iscode" does not depend on
            // it, since CampaignPhoneChecks hears the same answer on its own.
            if (const auto listener = panel->delegate.lock()) {
                listener->CheckPhoneNumOk();
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto panel = weak.lock()) {
                panel->showTip(kVerifyFailed);
            }
        });
}

bool CheckPhoneNumView::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                               const std::string& replacement) {
    // One delegate serves both fields, so the two field pointers go along to let the rules tell
    // which one is being edited. The result decides whether the edit is taken.
    return PhoneCheckRules::acceptsFieldEdit(PhoneCheckRules::Form::Panel, field, txtPhoneNum_.get(),
                                             txtCheckCode_.get(), range, replacement);
}

void CheckPhoneNumView::showTip(const std::string& text) {
    // The helper is given whole seconds, so a fraction in kTipSeconds would be cut off.
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
        text, selfAs(this), static_cast<int>(PhoneCheckRules::kTipSeconds));
}

}  // namespace lumesca
