/*
 * Takes a registration from the typed rows to the login screen or the order screen. The register
 * button checks the rows and sends the request; on success its reply handler fills the shared
 * joining record and shows the order offer. The offer's buttons come back through the alert
 * callback: one hands the record to the login screen, the other asks the server about the number
 * and picks the next screen. Requests whose outcome stays unknown are kept outside the form, so
 * that a later refusal of the same number can be settled with the password sent then.
 */
#include "account/RegisterNewController.h"

#include <nlohmann/json.hpp>

#include "account/AccountInputRules.h"
#include "account/FormBackgroundTap.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/NewOrderViewController.h"
#include "account/PhoneCodeForm.h"
#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "account/RegisteredAccountHandover.h"
#include "account/TipViewController.h"
#include "account/UnansweredRegistrations.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(RegisterNewController)

namespace {

constexpr const char* kOrderOffer =
    "尊敬的用户：\n        "
    "您还差最后一步即可享受Lumesca专属特权！订购Lumesca，及时了解孩子在校动态，海量学习资源免费畅享！";
constexpr int kRegisterOtherCarrier = -1;
// The server's refusal of a number that is already an account.
constexpr const char* kAlreadyRegistered = "该手机号已注册";

}  // namespace

void RegisterNewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("注册");
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    buildRows();
    // The closure is handed to the form's own view, so it holds the screen weakly: a strong hold
    // could keep screen and view alive through each other.
    addFormBackgroundTapView(*view(), [weak = std::weak_ptr(selfAs(this))] {
        if (const auto self = weak.lock()) {
            self->resignKeyboard();
        }
    });
}

// Each row starts where the one above ends, so they have to be built from top to bottom. On a
// screen 800 high a row is 0.079 * 800 = 63.2 high, and the button starts 0.09 * 800 = 72 below
// the password row.
void RegisterNewController::buildRows() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    const double rowHeight = kRowHeightRatio * height;

    // The setter of phoneNum_ just stores it, so a number to be prefilled has to be set before the
    // view loads.
    auto rows = addPhoneCodeRows(*view(), kNavigationBarHeight + 10, width, rowHeight, phoneNum_);
    phoneView_ = std::move(rows.phone);
    codeView_ = std::move(rows.code);
    codeView_->rightButton()->addTarget(selfAs(this), &RegisterNewController::codeClicked,
                                        ui::ControlEvent::TouchUpInside);

    passwordView_ =
        LoginTextView::createPasswordTextViewWithFrame({0, codeView_->frame().maxY(), width, rowHeight});
    passwordView_->setIsIconHidden(true);
    passwordView_->textField()->setPlaceholder("设置密码，6-20位字母和数字组合");
    view()->addSubview(passwordView_);

    registerButton_ = LoginButton::initWithFrame(
        {10, passwordView_->frame().maxY() + 0.09 * height, width - 20, rowHeight});
    registerButton_->setTitle("注册");
    registerButton_->addTarget(selfAs(this), &RegisterNewController::registerClicked,
                               ui::ControlEvent::TouchUpInside);
    view()->addSubview(registerButton_);
}

void RegisterNewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

void RegisterNewController::resignKeyboard() {
    view()->endEditing(true);
}

void RegisterNewController::codeClicked(ui::Control& /*sender*/) {
    askForSmsCode(selfAs(this), {phoneView_, codeView_}, "2");
}

// Checks the rows from top to bottom; the first that fails shows its own tip and ends the attempt
// before anything is sent.
void RegisterNewController::registerClicked(ui::Control& /*sender*/) {
    resignKeyboard();
    const std::string phone = phoneView_->text();
    const std::string code = codeView_->text();
    const std::string password = passwordView_->text();
    if (!containsMobileNumber(phone)) {
        showTip("请输入正确手机号");
        return;
    }
    if (code.empty()) {
        showTip("请输入验证码");
        return;
    }
    if (!hasNewPasswordLength(password)) {
        showTip("请输入6-20位字母或数字组合密码");
        return;
    }
    showWaitingView();
    // The answer may come after the form has closed, so the callbacks hold it weakly and touch its
    // views only if it still locks.
    std::weak_ptr<RegisterNewController> weakSelf = selfAs(this);
    // Copied into both callbacks, since the number and password must still be there to remember
    // when the form is gone.
    const RegistrationAsked asked{phone, password};
    HttpConnctionManager::sharedInstance().registerNewWithTel_code_password_successedBlock_failedBolck(
        phone, code, password,
        [weakSelf, asked](const nlohmann::json& reply) {
            // A registration taken is forgotten by the owner of the saved password, which hears every
            // command that sets one (PasswordSettingCommands).
            if (!reply.is_object()) {
                // Nothing came back to say what the server did: it may have registered the number.
                UnansweredRegistrations::shared().remember(asked.phone, asked.password);
            }
            if (const auto self = weakSelf.lock()) {
                self->registered(reply, asked);
            }
        },
        [weakSelf, asked](const ApiOperationPtr&, const ApiError&) {
            // Kept whether or not the form still shows: another form may ask for the number again.
            UnansweredRegistrations::shared().remember(asked.phone, asked.password);
            if (const auto self = weakSelf.lock()) {
                self->removeWaitingView();
                self->showTip("网络异常");
            }
        });
}

void RegisterNewController::registered(const nlohmann::json& reply, const RegistrationAsked& asked) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        // The success callback also passes on replies that are not objects, so the type is tested
        // before msg is read.
        if (reply.is_object() && stringForKey(reply, "msg") == kAlreadyRegistered) {
            // With no password kept for the number the refusal stands, and its text is shown as
            // for other refusals.
            if (const auto taken = UnansweredRegistrations::shared().passwordFor(asked.phone)) {
                registeredUnanswered(asked.phone, *taken);
                return;
            }
        }
        showTip(replyRefusalText(reply));
        return;
    }
    // Held in memory only, for the login screen to log the new account in with.
    auto& model = RegisterModel::shared();
    model.setAccount(phoneView_->text());
    model.setPassword(passwordView_->text());
    model.setModelClass(RegisterModel::Registration);

    auto offer = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        "温馨提示", kOrderOffer, "暂不", std::string("现在订购"));
    offer->setIsCenter(false);
    offer->setDelegate(selfAs<CommonAlertViewDelegate>(this));
    offer->show();
}

// Takes the kept password, not the one typed for the repeat. If abc123 was sent first and its
// answer was lost, and xyz789 was then refused, the record gets abc123.
void RegisterNewController::registeredUnanswered(const std::string& phone, const std::string& password) {
    // The number this phone asked to register is registered now: most likely by the request whose answer
    // was lost, with the password chosen then. The login screen verifies it and logs in with that password,
    // as after 暂不; a number someone else registered is refused there by its own password.
    auto& model = RegisterModel::shared();
    model.setAccount(phone);
    model.setPassword(password);
    model.setModelClass(RegisterModel::Registration);
    // Used up here, so the kept password does not settle another refusal of this number later.
    UnansweredRegistrations::shared().forget(phone);
    leaveToLoginWithTheRegisteredAccount(AccountScope::Road::RegisteredUnanswered, kAlreadyRegistered);
}

// Index 0 is the offer's 暂不; another index counts as accepting the order.
void RegisterNewController::alertView_clickButtonWithIndex(CommonAlertView& /*alertView*/, int index) {
    if (index == 0) {
        leaveToLoginWithTheRegisteredAccount(AccountScope::Road::RegistrationDeclined);
        return;
    }
    orderNow();
}

// Needs the record's account, which registered fills before it shows the offer.
void RegisterNewController::orderNow() {
    showWaitingView();
    std::weak_ptr<RegisterNewController> weakSelf = selfAs(this);
    HttpConnctionManager::sharedInstance().JudgePhoneStringWithPhoneNum_successBlock_failedBolck(
        RegisterModel::shared().account(),
        [weakSelf](const nlohmann::json& reply) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->removeWaitingView();
            const auto navigation = self->navigationController();
            if (!isReplySuccess(reply) || !navigation) {
                return;
            }
            // A missing field reads as null and so is not a number. Thus -1 opens the tip screen,
            // while 0, an absent field or the text "-1" goes on to ordering.
            const auto carrier = reply.value("is_other_net", nlohmann::json());
            if (carrier.is_number() && carrier == kRegisterOtherCarrier) {
                navigation->pushViewController(ui::make<TipViewController>(), true);
                return;
            }
            // The record's account stays the number just registered: that is the phone the plan bills.
            RegisterModel::shared().setModelClass(RegisterModel::SelfServiceOpening);
            navigation->pushViewController(ui::make<NewOrderViewController>(), true);
        },
        [weakSelf](const ApiOperationPtr&, const ApiError& error) {
            if (const auto self = weakSelf.lock()) {
                self->removeWaitingView();
                self->showTip(requestFailureTip(error), 2);
            }
        });
}

}  // namespace lumesca
