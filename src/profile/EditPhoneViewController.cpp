/*
 * Builds the screen that ties a mobile number to the user and drives its two requests: one sends
 * an SMS code, the other has the server check number and code together. Both button handlers test
 * the number locally before they call the server, so a malformed one costs no request. An accepted
 * check hands the number to the opener's block and then pops the screen; a refusal or a network
 * error leaves the screen open with a short tip. The text fields are the shared state: the
 * handlers read their text at the moment of the tap.
 */
#include "profile/EditPhoneViewController.h"

#include <nlohmann/json.hpp>

#include "account/SmsCodeCountdown.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/StringValidation.h"
#include "foundation/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(EditPhoneViewController)

namespace {

// These sizes are shared by the rows and the code button, so the sums in viewDidLoad must change
// together with them.
constexpr double kEditPhoneRowHeight = 44;
constexpr double kEditPhoneLabelWidth = 70;
constexpr double kEditPhoneCodeButtonWidth = 90;

ui::Color editPhoneGreen() {
    return ui::Color::rgb(53, 195, 169);
}

}  // namespace

void EditPhoneViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::hex("#F0F4F7"));
    const double width = ui::Screen::main().width();
    const double top = kNavigationBarHeight + 10;

    // The field starts at 70 + 10 = 80 and must stop before the code button. On a 320-point screen
    // it is 320 - 70 - 90 - 25 = 135 wide and ends at 215, and the button begins at 320 - 90 - 10
    // = 220, which leaves a gap of 5.
    phoneView_ = makeRow(top, "手     机", phoneTextField_, "请输入手机号码",
                         width - kEditPhoneLabelWidth - kEditPhoneCodeButtonWidth - 25);
    // The frame is relative to the row, since the button becomes a subview of phoneView_: 7 above,
    // 30 high and 7 below fill the row's 44.
    codeButton_ = ui::make<ui::Button>(
        ui::Rect{width - kEditPhoneCodeButtonWidth - 10, 7, kEditPhoneCodeButtonWidth, kEditPhoneRowHeight - 14});
    codeButton_->setTitle("获取验证码");
    codeButton_->setTitleColor(ui::Color::white());
    codeButton_->titleLabel()->setFont(ui::Font::system(13));
    codeButton_->setBackgroundColor(editPhoneGreen());
    codeButton_->addTarget(selfAs(this), &EditPhoneViewController::codeCliced, ui::ControlEvent::TouchUpInside);
    phoneView_->addSubview(codeButton_);

    // Starting one point below the phone row lets the page background show through as a dividing
    // line. With no button in this row, the field may run to 10 points from the right edge.
    codeView_ = makeRow(phoneView_->frame().maxY() + 1, "验 证 码", codeTextField_, "请输入验证码",
                        width - kEditPhoneLabelWidth - 20);

    confirmButton_ = ui::make<ui::Button>(ui::Rect{20, codeView_->frame().maxY() + 45, width - 40, 40});
    confirmButton_->setTitle("确定绑定");
    confirmButton_->setTitleColor(ui::Color::white());
    confirmButton_->setBackgroundColor(editPhoneGreen());
    confirmButton_->setCornerRadius(5);
    confirmButton_->addTarget(selfAs(this), &EditPhoneViewController::confirmClicked,
                              ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirmButton_);

    tipLabel_ = ui::make<ui::Label>(ui::Rect{0, confirmButton_->frame().maxY() + 10, width, 20});
    tipLabel_->setText("仅限绑定CorvathTelmora手机号码");
    tipLabel_->setTextColor(ui::Color::gray());
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setFont(ui::Font::system(14));
    view()->addSubview(tipLabel_);
}

// Creates the row, stores the new text field through `field`, and adds the row to the screen's
// view before returning it. The caller therefore must not add the row again, but can use it to
// hang in more controls or to place the next item below its frame.
std::shared_ptr<ui::View> EditPhoneViewController::makeRow(double top, const std::string& label,
                                                           std::shared_ptr<ui::TextField>& field,
                                                           const std::string& placeholder, double fieldWidth) {
    auto row = ui::make<ui::View>(ui::Rect{0, top, ui::Screen::main().width(), kEditPhoneRowHeight});
    row->setBackgroundColor(ui::Color::white());
    auto name = ui::make<ui::Label>(ui::Rect{10, 0, kEditPhoneLabelWidth, kEditPhoneRowHeight});
    name->setText(label);
    row->addSubview(name);
    field = ui::make<ui::TextField>(ui::Rect{kEditPhoneLabelWidth + 10, 0, fieldWidth, kEditPhoneRowHeight});
    field->setPlaceholder(placeholder);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    row->addSubview(field);
    view()->addSubview(row);
    return row;
}

// The pattern is anchored at both ends: a 1 followed by exactly ten digits, 11 in all. Empty text,
// spaces, dashes or a country prefix make it fail.
bool EditPhoneViewController::phoneIsValid() const {
    return StringValidation::isValidateWithRegex(phoneTextField_->text(), kPhonePattern);
}

void EditPhoneViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

void EditPhoneViewController::codeCliced(ui::Control& /*sender*/) {
    if (!phoneIsValid()) {
        showTip("请输入正确手机号");
        return;
    }
    // The number is copied into the closure at the tap, so editing the field afterwards does not
    // change where this code goes. The button is handed over as well, because the countdown is
    // shown on it.
    sendSmsCodeThenCountDown(
        selfAs(this), codeButton_,
        {.send =
             [phone = phoneTextField_->text()](SuccessBlock success, FailedBlock failure) {
                 HttpConnctionManager::sharedInstance().sendVerifyCode_sendType_successedBlock_failedBolck(
                     phone, kSmsType, std::move(success), std::move(failure));
             },
         .isAccepted = isReplySuccess,
         .messageOf = [](const nlohmann::json& reply) { return replyRefusalText(reply); },
         .waitTitleForward = "重新发送(",
         .waitTitleBackward = "s)"});
}

void EditPhoneViewController::confirmClicked(ui::Control& /*sender*/) {
    if (!phoneIsValid()) {
        showTip("请输入正确手机号");
        return;
    }
    // This is a lower bound on the length: five units stop here with a tip, while six or more go
    // to the server, which decides whether the code is right.
    if (Utf16::length(codeTextField_->text()) < kCodeLength) {
        showTip("请输入6位验证码");
        return;
    }
    // Shown after the local checks have passed, so their early returns have nothing to remove.
    // From here on both callbacks must take the waiting view down.
    showWaitingView();
    // The reply may arrive after the user has left. A weak pointer keeps the pending request from
    // holding the screen alive, and a callback that cannot lock it does nothing.
    const std::weak_ptr<EditPhoneViewController> weak = selfAs(this);
    // The check passes the same kSmsType as the request for the code did; change the two together.
    HttpConnctionManager::sharedInstance().checkSMSCode_smsCode_smsType_successedBlock_failedBolck(
        phoneTextField_->text(), codeTextField_->text(), kSmsType,
        [weak](const nlohmann::json& reply) {
            const auto screen = weak.lock();
            if (!screen) {
                return;
            }
            // Comes before the reply is examined, so a refusal and a success both clear it.
            screen->removeWaitingView();
            if (!isReplySuccess(reply)) {
                screen->showTip(replyRefusalText(reply));
                return;
            }
            // Calling an empty std::function would throw, so an opener that set no block is
            // skipped. The block runs before the pop, so the opener has the number by the time the
            // screen starts to close.
            if (screen->editPhoneBlock_) {
                screen->editPhoneBlock_(screen->phoneTextField_->text());
            }
            if (auto navigation = screen->navigationController()) {
                navigation->popViewController(true);
            }
        },
        [weak](const ApiOperationPtr&, const ApiError&) {
            if (const auto screen = weak.lock()) {
                screen->removeWaitingView();
                screen->showTip("网络异常");
            }
        });
}

}  // namespace lumesca
