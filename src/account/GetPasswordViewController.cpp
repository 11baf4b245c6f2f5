/*
 * Recovers a password in two steps on one screen: the phone number and SMS code are checked with
 * the server first, then the same button sends a new password. isSettingNewPwd_ tells the button
 * which step it is in, and setIsSettingNewPwd swaps the rows once the code is accepted. The phone
 * and code rows are only hidden, because the second request and passwordAccepted read their text
 * again. Success leaves the account and password in RegisterModel, posts a notification and goes
 * back.
 */
#include "account/GetPasswordViewController.h"

#include <nlohmann/json.hpp>

#include "account/AccountInputRules.h"
#include "account/FormBackgroundTap.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/PhoneCodeForm.h"
#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(GetPasswordViewController)

namespace {

constexpr double kRecoveryPhoneRowTop = 74;
constexpr int kRecoveryTipSeconds = 1;

}  // namespace

void GetPasswordViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("获取密码");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    buildRows();
    // The backdrop goes in at the bottom of the view's stack, so adding it after the rows still
    // leaves their touches to them.
    addFormBackgroundTapView(*view(), [weak = std::weak_ptr(selfAs(this))] {
        if (const auto self = weak.lock()) {
            self->resignKeyboard();
        }
    });
}

void GetPasswordViewController::buildRows() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    const double rowHeight = kRowHeightRatio * height;

    // The phone row takes defaultPhone_ as it stands now, so the number should be handed over
    // before the view loads.
    auto rows = addPhoneCodeRows(*view(), kRecoveryPhoneRowTop, width, rowHeight, defaultPhone_);
    phoneView_ = std::move(rows.phone);
    codeView_ = std::move(rows.code);
    codeView_->rightButton()->addTarget(selfAs(this), &GetPasswordViewController::codeClicked,
                                        ui::ControlEvent::TouchUpInside);

    // Sizes follow the screen: at 320 by 600 the button is 300 wide and starts 54 below the code
    // row.
    confirmButton_ =
        LoginButton::initWithFrame({10, codeView_->frame().maxY() + 0.09 * height, width - 20, rowHeight});
    confirmButton_->setTitle("下一步");
    confirmButton_->addTarget(selfAs(this), &GetPasswordViewController::confirmClicked,
                              ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirmButton_);

    tipLabel_ =
        ui::make<ui::Label>(ui::Rect{(width - 300) / 2, confirmButton_->frame().maxY() + 50, 300, 20});
    tipLabel_->setText("如果您不知道密码，可通过本界面获取。");
    tipLabel_->setFont(ui::Font::system(15));
    tipLabel_->setTextColor(ui::Color::hex("#AEAFB0"));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(tipLabel_);

    // Takes the frame of the phone row, whose place it fills in the second step, and stays hidden
    // until then.
    passwordView_ = LoginTextView::createPasswordTextViewWithFrame(phoneView_->frame());
    passwordView_->textField()->setPlaceholder("设置密码，6-20位字母和数字组合");
    passwordView_->setTopLineHidden(false);
    passwordView_->setIsIconHidden(true);
    passwordView_->setHidden(true);
    view()->addSubview(passwordView_);
}

void GetPasswordViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), kRecoveryTipSeconds);
}

void GetPasswordViewController::resignKeyboard() {
    view()->endEditing(true);
}

void GetPasswordViewController::codeClicked(ui::Control& /*sender*/) {
    // Passes the same "1" that checkCode sends along with the code, so change the two together.
    askForSmsCode(selfAs(this), {phoneView_, codeView_}, "1");
}

void GetPasswordViewController::confirmClicked(ui::Control& /*sender*/) {
    resignKeyboard();
    // In the second step the phone and code are not checked again; the server accepted them before
    // the flag was set.
    if (isSettingNewPwd_) {
        // Only the length is tested here: 5 or 21 characters stop with the tip, 6 and 20 go on to
        // the request.
        if (!hasNewPasswordLength(passwordView_->text())) {
            showTip("请输入6-20位字母或数字组合密码");
            return;
        }
        setNewPassword();
        return;
    }
    if (!containsMobileNumber(phoneView_->text())) {
        showTip("请输入正确手机号");
        return;
    }
    if (codeView_->text().empty()) {
        showTip("请输入验证码");
        return;
    }
    checkCode();
}

void GetPasswordViewController::checkCode() {
    showWaitingView();
    std::weak_ptr<GetPasswordViewController> weakSelf = selfAs(this);
    HttpConnctionManager::sharedInstance().checkSMSCode_smsCode_smsType_successedBlock_failedBolck(
        phoneView_->text(), codeView_->text(), "1",
        [weakSelf](const nlohmann::json& reply) {
            // The user may have left while the request ran; a late reply then finds no screen and
            // does nothing.
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->removeWaitingView();
            if (isReplySuccess(reply)) {
                self->setIsSettingNewPwd(true);
            } else {
                self->showTip(replyRefusalText(reply));
            }
        },
        [weakSelf](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weakSelf.lock()) {
                self->removeWaitingView();
                self->showTip("网络异常");
            }
        });
}

// Only the move to the second step changes the screen. Passing false clears the flag and leaves
// the rows as they are.
void GetPasswordViewController::setIsSettingNewPwd(bool settingNewPwd) {
    isSettingNewPwd_ = settingNewPwd;
    if (!settingNewPwd) {
        return;
    }
    setTitle("设置密码");
    phoneView_->setHidden(true);
    codeView_->setHidden(true);
    tipLabel_->setHidden(true);
    passwordView_->setHidden(false);
    confirmButton_->setTitle("确定");
    auto frame = confirmButton_->frame();
    // The password row lies where the phone row was, so the button moves to 50 below it and keeps
    // its x, width and height.
    frame.origin.y = passwordView_->frame().maxY() + 50;
    confirmButton_->setFrame(frame);
    passwordView_->textField()->becomeFirstResponder();
}

void GetPasswordViewController::setNewPassword() {
    const std::string digest = SkolvaEncrypt::Skolvamd5(passwordView_->text());
    showWaitingView();
    std::weak_ptr<GetPasswordViewController> weakSelf = selfAs(this);
    // The order is code, account, digest. All three are text, so a mix-up would still compile.
    HttpConnctionManager::sharedInstance().newResetPassword_account_password_successedBlock_failedBolck(
        codeView_->text(), phoneView_->text(), digest,
        [weakSelf](const nlohmann::json& reply) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->removeWaitingView();
            if (isReplySuccess(reply)) {
                self->passwordAccepted();
            } else {
                self->showTip(replyRefusalText(reply));
            }
        },
        [weakSelf](const ApiOperationPtr&, const ApiError&) {
            if (const auto self = weakSelf.lock()) {
                self->removeWaitingView();
                self->showTip("网络异常");
            }
        },
        userType_);
}

void GetPasswordViewController::passwordAccepted() {
    // Held in memory only, for the login screen to log in with.
    auto& model = RegisterModel::shared();
    // The model is filled before the notification goes out, so an observer that logs in at once
    // finds the account and password there. The password is kept as typed, while the request
    // carried its digest.
    model.setAccount(phoneView_->text());
    model.setPassword(passwordView_->text());
    model.setModelClass(RegisterModel::PasswordSetting);
    os::NotificationCenter::defaultCenter().post(os::Notification{kRegisterSuccessNotification});
    if (const auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

}  // namespace lumesca
