/*
 * Drives code entry for joining a class, with codeClass_ choosing the texts, the request and the
 * way back. The views are built on first use, each placing itself under the one above it. The
 * confirm button starts one request for a class code, whose reply fills the shared RegisterModel
 * and opens the role screen. For a second parent it starts two in a row, verification and then
 * registration, both reading RegisterModel and the status model given at construction. The waiting
 * view goes up before the first request and comes down in whichever reply or failure ends the
 * chain.
 */
#include "account/SmsCodeViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "account/JoinClassFlowExit.h"
#include "account/JoinClassFlowReplies.h"
#include "account/JoinSuccessViewController.h"
#include "account/LoginButton.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/SelectRoleViewController.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/Utf16.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

namespace {

// Share of the screen height given to the code row and to the confirm button: on a screen 800 high
// each is 63.2 high.
constexpr double kSmsCodeRowRatio = 0.079;
constexpr std::size_t kSmsCodeMaskStart = 3;
constexpr std::size_t kSmsCodeMaskLength = 4;

// The wording that differs between the two modes. The pointers refer to string literals, so the
// constant tables below stay valid for the whole run.
struct SmsCodeTexts {
    const char* title;
    const char* placeholder;
    const char* emptyCodeTip;
    const char* error;
    const char* helpHeading;
};

constexpr SmsCodeTexts kClassCodeTexts{"输入班级码", "请输入班级码", "请输入班级码",
                                       "您输入的班级码有误，请重新输入", "小提示：如何获取班级码？"};
constexpr SmsCodeTexts kSecondParentTexts{"输入验证码", "请输入验证码", "请输入验证码",
                                          "您输入的验证码有误，请重新输入", "小提示：如何获取验证码？"};

// Returns a reference to one of the constant tables, so callers may keep it; a value other than
// ClassCode gets the second-parent texts.
const SmsCodeTexts& smsCodeTextsFor(SmsCodeViewController::CodeClass codeClass) {
    return codeClass == SmsCodeViewController::ClassCode ? kClassCodeTexts : kSecondParentTexts;
}

}  // namespace

std::shared_ptr<SmsCodeViewController> SmsCodeViewController::initWithClassCode() {
    return ui::make<SmsCodeViewController>(ClassCode);
}

// The status model supplies the child's name and the other parent's phone, which the help text and
// both second-parent requests use.
std::shared_ptr<SmsCodeViewController> SmsCodeViewController::initWithVerifySecondParent(
    RegisterStatusModel statusModel) {
    return ui::make<SmsCodeViewController>(SecondParent, std::move(statusModel));
}

// Works on UTF-16 units rather than bytes, so that the mask covers characters. "12345678901" has
// 11 units: start is 3, end is 7, and the result is "123****8901". For "12345" end is cut to 5 and
// the result is "123****", so the mask has four stars however few characters it replaces.
std::string SmsCodeViewController::maskedPhone(std::string_view phone) {
    std::u16string units = Utf16::fromUtf8(phone);
    if (units.size() <= kSmsCodeMaskStart) {
        return std::string(phone);
    }
    // The start is aligned to a character and the end moves past a trail surrogate, so that the
    // replacement never leaves half of a surrogate pair, which could not be turned back into valid
    // UTF-8.
    const std::size_t start = Utf16::characterStart(units, kSmsCodeMaskStart);
    std::size_t end = std::min(units.size(), kSmsCodeMaskStart + kSmsCodeMaskLength);
    if (end < units.size() && Utf16::isTrailSurrogate(units[end])) {
        ++end;
    }
    units.replace(start, end - start, u"****");
    return Utf16::toUtf8(units);
}

SmsCodeViewController::SmsCodeViewController(CodeClass codeClass, RegisterStatusModel statusModel)
    : codeClass_(codeClass), statusModel_(std::move(statusModel)) {}

void SmsCodeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(smsCodeTextsFor(codeClass_).title);
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // The help text hangs below the heading, the heading below the error label, and so on up to the code
    // row: asking for the lowest builds them all, in order.
    tipDescLabel();

    // A touch anywhere outside the form closes the keyboard.
    auto background = ui::make<ui::Control>(view()->bounds());
    // This control fills the view and sits at index 0, behind the form, so the code row and the
    // button still get their own touches.
    background->setAccessibilityLabel("收起键盘");
    background->addTarget(selfAs(this), &SmsCodeViewController::touchesBegan_withEvent,
                          ui::ControlEvent::TouchUpInside);
    view()->insertSubview(background, 0);
}

// The top of the layout chain: its frame depends only on the screen and the navigation bar height,
// and the other views take their vertical place from it, directly or through their neighbours.
const std::shared_ptr<LoginTextView>& SmsCodeViewController::codeView() {
    if (!codeView_) {
        const auto& screen = ui::Screen::main();
        codeView_ = LoginTextView::initWithFrame(
            {0, kNavigationBarHeight + 10, screen.width(), kSmsCodeRowRatio * screen.height()});
        codeView_->textField()->setPlaceholder(smsCodeTextsFor(codeClass_).placeholder);
        codeView_->textField()->setKeyboardType(ui::KeyboardType::NumberPad);
        view()->addSubview(codeView_);
    }
    return codeView_;
}

const std::shared_ptr<LoginButton>& SmsCodeViewController::confirmButton() {
    if (!confirmButton_) {
        const auto& screen = ui::Screen::main();
        // Asking for codeView() inside the frame builds the row first if needed, so the button can
        // be requested in any order and still lands 40 below it.
        confirmButton_ = LoginButton::initWithFrame(
            {10, codeView()->frame().maxY() + 40, screen.width() - 20, kSmsCodeRowRatio * screen.height()});
        confirmButton_->setTitle("下一步");
        confirmButton_->addTarget(selfAs(this), &SmsCodeViewController::confirmClicked,
                                  ui::ControlEvent::TouchUpInside);
        view()->addSubview(confirmButton_);
    }
    return confirmButton_;
}

const std::shared_ptr<ui::Label>& SmsCodeViewController::errorLabel() {
    if (!errorLabel_) {
        errorLabel_ = ui::make<ui::Label>(
            ui::Rect{(ui::Screen::main().width() - 200) / 2, confirmButton()->frame().maxY() + 10, 200, 20});
        errorLabel_->setText(smsCodeTextsFor(codeClass_).error);
        errorLabel_->setTextColor(ui::Color::hex("#eb4525"));
        errorLabel_->setFont(ui::Font::system(13));
        // Hidden but already laid out, so the help text under it does not move when the error
        // appears.
        errorLabel_->setHidden(true);
        view()->addSubview(errorLabel_);
    }
    return errorLabel_;
}

const std::shared_ptr<ui::Label>& SmsCodeViewController::tipTitleLabel() {
    if (!tipTitleLabel_) {
        tipTitleLabel_ = ui::make<ui::Label>(
            ui::Rect{(ui::Screen::main().width() - 200) / 2, errorLabel()->frame().maxY() + 50, 200, 18});
        tipTitleLabel_->setText(smsCodeTextsFor(codeClass_).helpHeading);
        tipTitleLabel_->setFont(ui::Font::system(15));
        tipTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(tipTitleLabel_);
    }
    return tipTitleLabel_;
}

const std::shared_ptr<ui::Label>& SmsCodeViewController::tipDescLabel() {
    if (!tipDescLabel_) {
        tipDescLabel_ = ui::make<ui::Label>(
            ui::Rect{15, tipTitleLabel()->frame().maxY(), ui::Screen::main().width() - 30, 80});
        if (isClassCodeMode()) {
            tipDescLabel_->setText(
                "您可以联系孩子所在班级的老师或其他家长，通过客户端【通话】界面右上角的【更多】"
                "菜单来发送班级码");
        } else {
            // Names the child and shows the other parent's number masked, so the user can tell
            // whom to ask without seeing the full phone.
            tipDescLabel_->setText("由于" + statusModel_.studentName + "已绑定了一个家长" +
                                   maskedPhone(statusModel_.phone) +
                                   "，请您联系TA查收短信，并请在该界面中输入短信中的验证码数字。");
        }
        tipDescLabel_->setTextColor(ui::Color::hex("#a9a7a8"));
        tipDescLabel_->setFont(ui::Font::system(15));
        // The text is longer than one line can hold, so the line limit is lifted; the height of 80
        // stays fixed.
        tipDescLabel_->setNumberOfLines(0);
        view()->addSubview(tipDescLabel_);
    }
    return tipDescLabel_;
}

void SmsCodeViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// Shared by all three requests. Each has the waiting view up when it fails, including the
// registration, which inherits it from the verification before it.
void SmsCodeViewController::networkFailed() {
    removeWaitingView();
    showTip("网络异常");
}

std::optional<std::string> SmsCodeViewController::typedCode() {
    std::string code = codeView()->text();
    if (code.empty()) {
        showTip(smsCodeTextsFor(codeClass_).emptyCodeTip);
        return std::nullopt;
    }
    return code;
}

// The error of the previous attempt is hidden first, so it cannot be read as the answer to the
// code now being sent.
void SmsCodeViewController::confirmClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    errorLabel()->setHidden(true);
    if (isClassCodeMode()) {
        verifyClassCode();
    } else {
        verifySecondParentCode();
    }
}

void SmsCodeViewController::verifyClassCode() {
    const auto code = typedCode();
    if (!code) {
        return;
    }
    // Stored when sending, because the field may be edited before the reply comes; the class id
    // must be the code the server checked.
    sentClassCode_ = *code;
    showWaitingView();
    HttpConnctionManager::sharedInstance().verifyClassCode_successedBlock_failedBlock(
        *code, joinClassFlowReply(selfAs(this), &SmsCodeViewController::classCodeReply),
        joinClassFlowFailure(selfAs(this), &SmsCodeViewController::networkFailed));
}

void SmsCodeViewController::classCodeReply(const nlohmann::json& reply) {
    removeWaitingView();
    // A refusal leaves RegisterModel untouched and keeps the user here to try another code.
    if (!isReplySuccess(reply)) {
        errorLabel()->setHidden(false);
        return;
    }
    errorLabel()->setHidden(true);
    // The shared model is filled before the push, so that the class data is in place when the next
    // screen is created.
    auto& model = RegisterModel::shared();
    model.setClassName(registerStringForKey(reply, "clazz"));
    model.setGradeId(registerStringForKey(reply, "grade"));
    // The class is the code itself: the reply names the class but carries no id of it.
    model.setClassId(sentClassCode_);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(SelectRoleViewController::initWithIsSelectRole(true), true);
    }
}

// The joining user's own number from RegisterModel goes first and the other parent's phone second.
// Both are strings, so the compiler would not notice a swap.
void SmsCodeViewController::verifySecondParentCode() {
    const auto code = typedCode();
    if (!code) {
        return;
    }
    const auto& model = RegisterModel::shared();
    showWaitingView();
    HttpConnctionManager::sharedInstance()
        .verifySecondParentCodeWithTel_phone_code_classid_successedBlock_failedBolck(
            model.accountToBill(), statusModel_.phone, *code, model.classId(),
            joinClassFlowReply(selfAs(this), &SmsCodeViewController::secondParentCodeReply),
            joinClassFlowFailure(selfAs(this), &SmsCodeViewController::networkFailed));
}

void SmsCodeViewController::secondParentCodeReply(const nlohmann::json& reply) {
    // Only a refusal takes the waiting view down here; on success the registration's reply or
    // failure does it.
    if (!isReplySuccess(reply)) {
        removeWaitingView();
        errorLabel()->setHidden(false);
        return;
    }
    // The waiting view stays up through the registration that follows.
    registerSecondParent();
}

// Runs only after the code was accepted. Here the child's name and the class come before the two
// numbers, which keep the order used in the verification: the joining user's, then the other
// parent's.
void SmsCodeViewController::registerSecondParent() {
    const auto& model = RegisterModel::shared();
    HttpConnctionManager::sharedInstance()
        .registerSecondParentWithName_itemid_type_classid_tel_phone_successedBlock_failedBolck(
            statusModel_.studentName, model.infoId(), "3", model.classId(), model.accountToBill(),
            statusModel_.phone,
            joinClassFlowReply(selfAs(this), &SmsCodeViewController::secondParentRegistrationReply),
            joinClassFlowFailure(selfAs(this), &SmsCodeViewController::networkFailed));
}

void SmsCodeViewController::secondParentRegistrationReply(const nlohmann::json& reply) {
    removeWaitingView();
    if (!isReplySuccess(reply)) {
        // The reply's own message is shown as a tip because the error label's fixed text speaks of
        // a wrong code, and the code has already been accepted by now.
        showTip(replyRefusalText(reply));
        return;
    }
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(JoinSuccessViewController::initWithIsPassAudit(true), true);
    }
}

// Class-code mode goes back one screen as usual. Second-parent mode first tries to leave the whole
// joining flow, and takes the usual step only when that call returns false.
void SmsCodeViewController::backBtnClicked() {
    if (isClassCodeMode()) {
        BaseViewController::backBtnClicked();
        return;
    }
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (!leaveJoinClassFlowToItsOpener(*navigation)) {
        // A user who joins from the contacts goes back to the details, rather than being left without a
        // way off this screen.
        BaseViewController::backBtnClicked();
    }
}

// In second-parent mode every recognizer that asks is refused, so a gesture cannot bypass the exit
// that backBtnClicked chooses.
bool SmsCodeViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    return isClassCodeMode() && BaseViewController::gestureRecognizerShouldBegin(recognizer);
}

void SmsCodeViewController::touchesBegan_withEvent(ui::Control& /*sender*/) {
    view()->endEditing(true);
}

}  // namespace lumesca
