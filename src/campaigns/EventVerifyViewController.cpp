/*
 * Runs the phone verification page from layout to closing. Loading stacks the notice, the warning
 * and the input box from top to bottom, so each build step reads the frame of the one before. A
 * click on either button checks the input locally, shows the waiting indicator and sends a
 * request; the two reply helpers take the indicator away and either show a text or run the success
 * step. Callbacks hold the page weakly, so an answer that arrives after the page is gone does
 * nothing.
 */
#include "campaigns/EventVerifyViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "campaigns/MainEventManager.h"
#include "campaigns/PhoneCheckBox.h"
#include "campaigns/PhoneCheckRules.h"
#include "foundation/AccountScope.h"
#include "foundation/ButtonExpand.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Device.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(EventVerifyViewController)

namespace {

constexpr double kEventVerifyInset = 20;
constexpr double kEventVerifyBoxHeight = 140;
constexpr double kEventVerifyWarningHeight = 40;

// A reply: the waiting indicator goes; a refusal shows the server's text under `refusalKey`, a success runs
// `accepted`.
SuccessBlock eventVerifyReply(std::weak_ptr<EventVerifyViewController> weak, const char* refusalKey,
                              std::function<void(EventVerifyViewController&)> accepted) {
    // The callbacks capture a weak pointer because a request can outlive the page; the lock then
    // keeps the page alive until the reply is handled.
    return [weak, refusalKey, accepted = std::move(accepted)](const nlohmann::json& reply) {
        const auto page = weak.lock();
        if (!page) {
            return;
        }
        // Comes before the success check, so that accepted and refused replies both clear the
        // indicator that the click put up.
        page->removeWaitingView();
        if (!isReplySuccess(reply)) {
            page->handleError(PhoneCheckRules::refusalText(reply, refusalKey));
            return;
        }
        accepted(*page);
    };
}

// A request that never reached the server: the waiting indicator goes and "网络异常" shows.
FailedBlock eventVerifyNetworkFailure(std::weak_ptr<EventVerifyViewController> weak) {
    // Does the same clean-up as the reply path, so the indicator does not stay up when no reply
    // comes.
    return [weak](const ApiOperationPtr&, const ApiError&) {
        if (const auto page = weak.lock()) {
            page->removeWaitingView();
            page->handleError(EventVerifyViewController::kNetworkFailed);
        }
    };
}

}  // namespace

void EventVerifyViewController::initWithEventType(const std::string& eventType) {
    // Has to be set before the view loads: buildNotice() reads it once, and a later change would
    // not rebuild the notice.
    eventType_ = eventType;
}

bool EventVerifyViewController::isShortScreen() {
    const double height = ui::Screen::main().height();
    // Matches these two heights exactly; a 667-point screen, for instance, gets the roomier layout
    // and does not move for the keyboard.
    return height == 480 || height == 568;
}

void EventVerifyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    setTitle(kTitle);
    buildNotice();
    // With a notice that ends at 200, the warning starts at 210 on a short screen and at 230 on
    // others. The notice must already be built, since its measured height decides this.
    const double warningGap = isShortScreen() ? 10 : 30;
    const double width = view()->frame().width() - 2 * kEventVerifyInset;
    tipsLabel_ = PhoneCheckBox::makeWarning(
        {kEventVerifyInset, eventInfoLabel_->frame().maxY() + warningGap, width, kEventVerifyWarningHeight});
    view()->addSubview(tipsLabel_);
    buildBox(tipsLabel_->frame().maxY() + 10);

    // The account may be something other than a phone number, so it is filled in only if it passes
    // the same rule that the buttons apply. The field exists only after buildBox().
    if (const auto account = LoginUserUtil::accountOfCurrentLoginer();
        account && PhoneCheckRules::acceptsPhone(PhoneCheckRules::Form::Page, *account)) {
        phoneTextField_->setText(*account);
    }
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The view keeps the recognizer, so a strong pointer to the page in its handler would form an
    // ownership cycle. Ending the editing closes the keyboard of whichever field is active.
    tap->addTarget(this,
                   [weak = std::weak_ptr<EventVerifyViewController>(selfAs(this))](ui::GestureRecognizer&) {
                       if (const auto page = weak.lock()) {
                           page->view()->endEditing(true);
                       }
                   });
    view()->addGestureRecognizer(tap);
    addKeyboardObserve();
}

void EventVerifyViewController::buildNotice() {
    const double width = view()->frame().width() - 2 * kEventVerifyInset;
    const double top = kNavigationBarHeight + kEventVerifyInset;
    // Starts with height 0 because the height is known only once the font and text are set; the
    // frame is replaced below.
    eventInfoLabel_ = ui::make<ui::Label>(ui::Rect{kEventVerifyInset, top, width, 0});
    eventInfoLabel_->setFont(ui::Font::system(16));
    eventInfoLabel_->setTextColor(ui::Color::black());
    eventInfoLabel_->setNumberOfLines(0);
    eventInfoLabel_->setAttributedText(MainEventManager::getEventTipsWithType(eventType_));
    // Event types without a notice give no text, and the label then takes height 0 so that the
    // warning moves up. Otherwise the text wraps at the label's width, 280 on a 320-point screen,
    // and 10000 serves as the height limit.
    const double height =
        eventInfoLabel_->attributedText() ? eventInfoLabel_->sizeThatFits({width, 10000}).height : 0;
    eventInfoLabel_->setFrame({kEventVerifyInset, top, width, height});
    view()->addSubview(eventInfoLabel_);
}

void EventVerifyViewController::buildBox(double top) {
    const bool shortScreen = isShortScreen();
    PhoneCheckBox::Style style;
    style.codeButtonWidth = shortScreen ? 70 : 80;
    style.codeButtonFont = shortScreen ? 14 : 16;
    auto parts = PhoneCheckBox::make(
        {kEventVerifyInset, top, view()->frame().width() - 2 * kEventVerifyInset, kEventVerifyBoxHeight},
        style);
    inputView_ = parts.box;
    phoneTextField_ = parts.phone;
    codeTextField_ = parts.code;
    codeButton_ = parts.getCode;
    confirmButton_ = parts.confirm;
    view()->addSubview(inputView_);

    const auto self = selfAs(this);
    // Both fields report to the page, and shouldChangeCharacters() passes both pointers on so that
    // the rules can tell which one is being edited.
    phoneTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    codeTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    codeButton_->addTarget(self, &EventVerifyViewController::getCodeClicked, ui::ControlEvent::TouchUpInside);
    confirmButton_->addTarget(self, &EventVerifyViewController::confirmClicked,
                              ui::ControlEvent::TouchUpInside);
}

void EventVerifyViewController::getCodeClicked(ui::Control&) {
    // Read once, so the number that is checked is also the number that is sent.
    const std::string phone = phoneTextField_->text();
    if (!PhoneCheckRules::acceptsPhone(PhoneCheckRules::Form::Page, phone)) {
        handleError(PhoneCheckRules::kBadPhone);
        return;
    }
    showWaitingView();
    const auto weak = std::weak_ptr<EventVerifyViewController>(selfAs(this));
    // The countdown starts in the success step only. After a refusal or a network failure the
    // button has not begun counting, so the user can ask again at once. Refusals of this request
    // carry their text under "msg", those of the confirm request under "desc".
    HttpConnctionManager::sharedInstance().sendVerifyCode_sendType_successedBlock_failedBolck(
        phone, PhoneCheckRules::kSmsType,
        eventVerifyReply(weak, "msg",
                         [](EventVerifyViewController& page) {
                             ButtonExpand::countDownWithStartTime_waitTitleForward_backward(
                                 page.codeButton(), kCountdownSeconds, "还剩", "秒");
                         }),
        eventVerifyNetworkFailure(weak));
}

void EventVerifyViewController::confirmClicked(ui::Control&) {
    const std::string phone = phoneTextField_->text();
    const std::string code = codeTextField_->text();
    // The phone is checked before the code, so with both wrong only the phone message shows and
    // nothing is sent.
    if (!PhoneCheckRules::acceptsPhone(PhoneCheckRules::Form::Page, phone)) {
        handleError(PhoneCheckRules::kBadPhone);
        return;
    }
    if (!PhoneCheckRules::acceptsCode(PhoneCheckRules::Form::Page, code)) {
        handleError(PhoneCheckRules::kBadCode);
        return;
    }
    showWaitingView();
    const auto weak = std::weak_ptr<EventVerifyViewController>(selfAs(this));
    HttpConnctionManager::sharedInstance().sendTelCode_Tel_Code_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(), phone, code,
        eventVerifyReply(weak, "desc",
                         [weak](EventVerifyViewController& page) {
                             // Success goes through the same message display as errors; the page
                             // stays for kCloseDelay, 0.8 seconds, so that the text can be read.
                             page.handleError(kVerified);
                             os::dispatch_after(kCloseDelay, AccountScope::current().bind([weak] {
                                 // Locked again because the user may leave during the delay; a
                                 // page without a navigation controller has nothing to pop.
                                 const auto verified = weak.lock();
                                 if (verified && verified->navigationController()) {
                                     verified->navigationController()->popViewController(true);
                                 }
                             }));
                         }),
        eventVerifyNetworkFailure(weak));
}

bool EventVerifyViewController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                       const std::string& replacement) {
    return PhoneCheckRules::acceptsFieldEdit(PhoneCheckRules::Form::Page, field, phoneTextField_.get(),
                                             codeTextField_.get(), range, replacement);
}

void EventVerifyViewController::keyboardWillShow(const os::Notification& notification) {
    if (!isShortScreen()) {
        return;
    }
    const auto& end = notification.userInfo.value(ui::kKeyboardFrameEndKey, nlohmann::json::object());
    auto frame = view()->frame();
    // Moves the whole page up by the keyboard's height: a height of 216 gives y = -216. If the
    // notification carries no frame or height, 0 is used and the page stays at the top.
    frame.origin.y = -end.value("height", 0.0);
    view()->setFrame(frame);
}

void EventVerifyViewController::keyboardWillHide(const os::Notification&) {
    if (!isShortScreen()) {
        return;
    }
    auto frame = view()->frame();
    // Returns to 0 rather than adding the height back, so repeated show or hide notices cannot
    // accumulate an offset.
    frame.origin.y = 0;
    view()->setFrame(frame);
}

}  // namespace lumesca
