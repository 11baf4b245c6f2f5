/*
 * Runs a two-step login form: an account is verified first, then logged in with a password or an
 * SMS code. Taps and the automatic login share one path, startVerifyAccount, verifyAccepted,
 * startLogin; the automatic one is told apart by a filled autoModel_. isAccountVerified_ holds the
 * current step, isPasswordType_ picks the row that supplies the secret, and
 * passwordHoldsStoredDigest_ says whether that secret is already hashed. The handlers read the
 * views directly, so setUI has to run before them. A successful login pushes the logged-in
 * container over this screen, and the password stays in its row until that account ends.
 */
#include "account/LoginNewController.h"

#include <utility>

#include "account/AccountInputRules.h"
#include "account/AccountScreenEntry.h"
#include "account/AutoLoginModel.h"
#include "account/FormBackgroundTap.h"
#include "account/LoggedInContainer.h"
#include "account/LoginButton.h"
#include "account/LoginManager.h"
#include "account/LoginTextView.h"
#include "account/RegisterModel.h"
#include "account/ReplyWait.h"
#include "account/SavedPasswordDigest.h"
#include "account/SmsCodeCountdown.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "screens/LaunchImageView.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(LoginNewController)

namespace {

// Only the presence of this key is tested, not its value. setUI and autoLogin make the same test,
// so the first-launch pages and an automatic login exclude each other.
constexpr const char* kFirstLaunchKey = "IS_FIRST_LAUNCH";

std::shared_ptr<ui::Button> makeTextButton(ui::Rect frame, const std::string& title,
                                           ui::ControlContentHorizontalAlignment alignment) {
    auto button = ui::make<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::black());
    button->titleLabel()->setFont(ui::Font::system(13));
    button->setContentHorizontalAlignment(alignment);
    return button;
}

}  // namespace

// setUI comes before autoLogin for two reasons: the automatic login writes into accountView_, and
// showLoginWaitingView looks at launchImageView_ to decide whether a spinner is wanted. With the
// order swapped, the first would be a null pointer.
void LoginNewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("登录");
    setUI();
    autoLogin();
}

void LoginNewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Back from anything above it (the first-launch pages, a registration, a session that ended): whatever
    // logged in meanwhile saved its account, and the drop-down offers it.
    offerSavedAccounts();
}

// A null result and an empty list both hide the drop-down button. The query is repeated on each
// call, so the button follows accounts saved or deleted since the last one.
void LoginNewController::offerSavedAccounts() {
    const auto saved = SqliteDataManager::sharedInstance().queryAllUser();
    accountView_->setIsRightHidden(!saved || saved->empty());
}

// Builds the form top to bottom, then puts it in its first state. Sizes are fractions of the
// screen height: on a height of 1000 a row is 86 high and the strip of text buttons 102. These two
// are kept in members because layoutRows needs them again whenever the step changes.
void LoginNewController::setUI() {
    const double width = ui::Screen::main().width();
    const double height = ui::Screen::main().height();
    rowHeight_ = 0.086 * height;
    buttonHeight_ = 0.102 * height;
    const double top = kNavigationBarHeight;

    removeBackBtn();
    // The handlers below capture this weakly. The screen owns its buttons and the buttons hold
    // their handlers, so a strong capture would form a cycle and the screen would never be freed.
    auto self = selfAs(this);

    backgroundView_ = ui::make<ui::View>(ui::Rect{0, 0, width, height});
    backgroundView_->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // Inserted at index 0 to lie beneath the controls: a tap that lands on none of them reaches
    // the background and closes the keyboard.
    view()->insertSubview(backgroundView_, 0);
    addFormBackgroundTap(*backgroundView_, [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock()) {
            screen->resignKeyboard();
        }
    });

    registerButton_ = ui::make<ui::Button>(ui::Rect{width - 120, 27, 100, 30});
    registerButton_->setTitle("注册");
    registerButton_->setTitleColor(ui::Color::white());
    registerButton_->titleLabel()->setFont(ui::Font::system(15));
    registerButton_->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Right);
    registerButton_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (auto screen = weak.lock()) {
            screen->registerClicked();
        }
    });
    view()->addSubview(registerButton_);
    // "注册" stands where the base screen's own right button is: its picture would show through the word.
    m_rightBtn->setHidden(true);
    makeAvatar(top);

    const ui::Rect accountFrame{0, top + 0.23 * height, width, rowHeight_};
    accountView_ = LoginTextView::createAccountTextViewWithFrame(accountFrame);
    offerSavedAccounts();
    accountView_->rightButton()->addAction(ui::ControlEvent::TouchUpInside,
                                           [weak = std::weak_ptr(self)](ui::Control&) {
                                               if (auto screen = weak.lock()) {
                                                   screen->historyListClicked();
                                               }
                                           });
    accountView_->textField()->addAction(ui::ControlEvent::EditingChanged,
                                         [weak = std::weak_ptr(self)](ui::Control&) {
                                             if (auto screen = weak.lock()) {
                                                 screen->accountChanged();
                                             }
                                         });
    view()->addSubview(accountView_);

    // The password and code rows share this one frame directly under the account. Showing one
    // therefore means hiding the other, which changeTypeClicked and setIsAccountVerified take care
    // of.
    const ui::Rect belowAccount{0, accountFrame.maxY(), width, rowHeight_};
    passwordView_ = LoginTextView::createPasswordTextViewWithFrame(belowAccount);
    passwordView_->setHidden(true);
    passwordView_->textField()->addAction(ui::ControlEvent::EditingChanged,
                                          [weak = std::weak_ptr(self)](ui::Control&) {
                                              if (auto screen = weak.lock()) {
                                                  screen->passwordEdited();
                                              }
                                          });
    view()->addSubview(passwordView_);
    codeView_ = LoginTextView::createCodeTextViewWithFrame(belowAccount);
    codeView_->setHidden(true);
    codeView_->rightButton()->addAction(ui::ControlEvent::TouchUpInside,
                                        [weak = std::weak_ptr(self)](ui::Control&) {
                                            if (auto screen = weak.lock()) {
                                                screen->codeClicked();
                                            }
                                        });
    view()->addSubview(codeView_);

    // The two text buttons start one row below the account, leaving room for the password or code
    // row, and are as high as the gap that layoutRows leaves above the confirm button.
    changeTypeButton_ = makeTextButton({15, accountFrame.maxY() + rowHeight_, 120, buttonHeight_},
                                       "通过短信登录", ui::ControlContentHorizontalAlignment::Left);
    changeTypeButton_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (auto screen = weak.lock()) {
            screen->changeTypeClicked();
        }
    });
    view()->addSubview(changeTypeButton_);
    getPasswordbutton_ = makeTextButton({width - 115, accountFrame.maxY() + rowHeight_, 100, buttonHeight_},
                                        "获取密码?", ui::ControlContentHorizontalAlignment::Right);
    getPasswordbutton_->addAction(ui::ControlEvent::TouchUpInside,
                                  [weak = std::weak_ptr(self)](ui::Control&) {
                                      if (auto screen = weak.lock()) {
                                          screen->getPasswordClicked();
                                      }
                                  });
    view()->addSubview(getPasswordbutton_);

    // The y of 0 is a placeholder: layoutRows sets the real one through setIsAccountVerified
    // below.
    confrimButton_ = LoginButton::initWithFrame({10, 0, width - 20, 0.078 * height});
    confrimButton_->addAction(ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)](ui::Control&) {
        if (auto screen = weak.lock()) {
            screen->confrimClicked();
        }
    });
    view()->addSubview(confrimButton_);

    // Has to follow the creation of the rows and buttons, since it titles, hides and moves them
    // without null checks.
    setIsAccountVerified(false);
    addNotification();
    // The registration is kept in a member, so it belongs to this screen. The callback also
    // arrives when a login ends the previous scope; forgetSecretsOfUserWhoLeft tells the two cases
    // apart.
    secretsLeftover_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::LoginFormSecrets, self, &LoginNewController::forgetSecretsOfUserWhoLeft);
    // The comparison is exact: a screen 568 high, for instance, does not observe the keyboard and
    // its form stays put.
    if (height == kShortScreenHeight) {
        addKeyboardObserve();
    }
    LoginUserUtil::setIsVisitor(false);

    // With the key present the splash covers the form while autoLogin runs. Without it the
    // first-launch pages are pushed over this screen, unanimated, so that the form does not slide
    // away first.
    if (os::UserDefaults::standard()->object(kFirstLaunchKey)) {
        showLaunchImage();
    } else {
        if (auto pages = ui::ClassRegistry::shared().createController("NewFeatureViewController")) {
            if (auto navigation = navigationController()) {
                navigation->pushViewController(pages, false);
            }
        }
    }
}

void LoginNewController::makeAvatar(double top) {
    const double width = ui::Screen::main().width();
    const double diameter = 0.24 * width;
    iconCircleView_ = ui::make<ui::View>(
        ui::Rect{(width - diameter) / 2, top + 0.046 * ui::Screen::main().height(), diameter, diameter});
    iconCircleView_->setBackgroundColor(ui::Color::white());
    iconCircleView_->setCornerRadius(diameter / 2);
    iconCircleView_->setBorderWidth(0.5);
    iconCircleView_->setBorderColor(ui::Color::hex("#D5D5D5"));
    view()->addSubview(iconCircleView_);

    constexpr double kAvatarInset = 2.5;
    iconView_ = ui::make<ClassIconImageView>(
        ui::Rect{kAvatarInset, kAvatarInset, diameter - 2 * kAvatarInset, diameter - 2 * kAvatarInset});
    iconCircleView_->addSubview(iconView_);
    showAvatar(LoginUserUtil::headUrl().value_or(std::string()));
}

void LoginNewController::showAvatar(const std::string& url) {
    // Always as an address, even an empty one: the icon shows the default head until (and unless) a
    // picture loads, where passing nothing would clear it.
    iconView_->setNewImage_withDefaultImg(IconPicture(url), kDefaultAvatar);
}

// Input is switched off for the whole view while the splash shows, so the form beneath cannot be
// edited during an automatic login. The remove handle is the one place that switches it on again
// and drops launchImageView_; until it runs, showLoginWaitingView shows no spinner.
void LoginNewController::showLaunchImage() {
    launchImageView_ = LaunchImageView::initWithFrame(ui::Screen::main().bounds());
    view()->addSubview(launchImageView_);
    view()->setUserInteractionEnabled(false);
    launchImageView_->setRemoveHandle([weak = std::weak_ptr(selfAs(this))] {
        if (auto screen = weak.lock()) {
            screen->view()->setUserInteractionEnabled(true);
            if (screen->launchImageView_) {
                screen->launchImageView_->removeFromSuperview();
            }
            screen->launchImageView_.reset();
        }
    });
}

// Only reports that the login is over. The splash is taken down later, by the remove handle set in
// showLaunchImage, so launchImageView_ is still set when this returns.
void LoginNewController::removeLaunchImage() {
    if (launchImageView_) {
        launchImageView_->setIsFinishLogin(true);
    }
}

void LoginNewController::showLoginWaitingView() {
    if (!launchImageView_) {
        showWaitingView();
    }
}

// The notification serves only as a signal: its payload is ignored and the account and password
// are read from RegisterModel.
void LoginNewController::addNotification() {
    observeNotification("kRegisterSuccessNotification",
                        [this](const os::Notification&) { registerSuccessNotification(); });
}

void LoginNewController::registerSuccessNotification() {
    // Under a logged-in account the form is not hers to fill: the record then names a flow of an earlier
    // scope, and a verification asked now would answer into her session.
    if (AccountScope::isAccountOpen()) {
        return;
    }
    auto& model = RegisterModel::shared();
    // A copy, because forgetAccount below ends the record while the account is still needed for
    // the comparison and for the row.
    const std::string account = model.account();
    // The record holds the password as the user just typed it (in memory only): it is hashed at login.
    passwordView_->setText(model.password());
    passwordHoldsStoredDigest_ = false;
    // The flow ends here: its account and password live on in the form alone.
    model.forgetAccount();
    switch (model.modelClass()) {
        case RegisterModel::Registration:
            break;
        case RegisterModel::PasswordSetting:
            // A new password for the account already in the form needs no new check: the password
            // row is filled and the form stays in its current step. A different account takes the
            // path below, as a registration does.
            if (accountView_->text() == account) {
                return;
            }
            break;
        default:
            return;
    }
    accountView_->setText(account);
    // Hides the password row but does not empty it, so the password filled in above reappears once
    // the account is verified.
    setIsAccountVerified(false);
    startVerifyAccount();
}

// Moves the confirm button to make room for the second row. With a row of 86 and a strip of 102,
// it sits 102 below the account row before verification and 102 + 86 = 188 below it afterwards.
void LoginNewController::layoutRows() {
    const double accountBottom = accountView_->frame().maxY();
    ui::Rect confirm = confrimButton_->frame();
    confirm.origin.y = accountBottom + buttonHeight_ + (isAccountVerified_ ? rowHeight_ : 0);
    confrimButton_->setFrame(confirm);
}

// Switches between the account step and the secret step. Either way the form falls back to
// password mode and the code is cleared, so a code typed for one account is not carried to the
// next. The password text is left alone: registerSuccessNotification and
// onSelectContactWith_withPwd_withUrl rely on that, as they may fill it for an account not
// verified yet.
void LoginNewController::setIsAccountVerified(bool verified) {
    isAccountVerified_ = verified;
    confrimButton_->setTitle(verified ? "登录" : "下一步");
    layoutRows();
    changeTypeButton_->setHidden(!verified);
    getPasswordbutton_->setHidden(!verified);
    changeTypeButton_->setTitle("通过短信登录");
    codeView_->setHidden(true);
    codeView_->setText({});
    passwordView_->setHidden(!verified);
    isPasswordType_ = true;
}

// An edited account is a different account: the verification no longer holds, and the password,
// perhaps a stored digest, belonged to the old one. The eye button returns because the row now
// waits for a typed password.
void LoginNewController::accountChanged() {
    if (isAccountVerified_) {
        setIsAccountVerified(false);
        codeView_->setText({});
    }
    passwordView_->setText({});
    passwordView_->setIsRightHidden(false);
    passwordHoldsStoredDigest_ = false;
}

void LoginNewController::passwordEdited() {
    // Whatever the row holds now was typed, at least in part: it is hashed like any typed password.
    passwordHoldsStoredDigest_ = false;
}

// The list opens at the lower edge of the account row and reports back through the three delegate
// methods that follow.
void LoginNewController::historyListClicked() {
    resignKeyboard();
    auto list = HistoryUserView::initWithMaxY(accountView_->frame().maxY());
    list->setM_delegate(selfAs<HistoryUserViewDelegate>(this));
    view()->addSubview(list);
}

void LoginNewController::onSelectContactWith_withPwd_withUrl(const std::string& userName,
                                                             const std::string& password,
                                                             const std::string& headUrl) {
    // Compared before the row is overwritten below. Picking the same account again keeps its
    // verification, so the user can log in at once; another name sends the form back to the first
    // step.
    if (isAccountVerified_ && userName != accountView_->text()) {
        setIsAccountVerified(false);
    }
    showAvatar(headUrl);
    accountView_->setText(userName);
    passwordView_->setText(password);
    // An account saved without a password leaves the row empty and unmarked, so what is typed
    // there next is hashed as usual.
    passwordHoldsStoredDigest_ = !password.empty();
    const auto& eye = passwordView_->rightButton();
    if (eye->isSelected()) {
        passwordView_->passwordChange(*eye);
    }
    // A stored digest is never shown.
    passwordView_->setIsRightHidden(true);
}

// Removes the saved record only; the rows of the form are not touched. The drop-down button is
// brought up to date in onRemoveSelf.
void LoginNewController::onDeleteContact(const std::string& userName) {
    sqliteADO::deleteUserWithName(userName);
}

// Deleting the last saved account in the list leaves nothing to offer, so the button is checked
// again here.
void LoginNewController::onRemoveSelf() {
    offerSavedAccounts();
}

// Moves the whole view rather than single rows, so the positions set by layoutRows stay valid.
// Show and hide set absolute positions, -100 and 0, so a repeated notification does not add up.
void LoginNewController::moveForm(double top) {
    auto frame = view()->frame();
    frame.origin.y = top;
    view()->setFrame(frame);
}

void LoginNewController::keyboardWillShow(const os::Notification& /*notification*/) {
    moveForm(-kKeyboardShift);
}

void LoginNewController::keyboardWillHide(const os::Notification& /*notification*/) {
    moveForm(0);
}

// The button's title names the mode it would switch to, not the current one. Password recovery is
// offered in password mode only. The texts of both rows survive the switch.
void LoginNewController::changeTypeClicked() {
    isPasswordType_ = !isPasswordType_;
    changeTypeButton_->setTitle(isPasswordType_ ? "通过短信登录" : "通过帐号密码登录");
    passwordView_->setHidden(!isPasswordType_);
    getPasswordbutton_->setHidden(!isPasswordType_);
    codeView_->setHidden(isPasswordType_);
}

void LoginNewController::resignKeyboard() {
    for (const auto& row : {accountView_, passwordView_, codeView_}) {
        row->endEditing(true);
    }
}

void LoginNewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
        text, view(), PubllicMaskViewHelper::kStandardTipSeconds);
}

// One button serves both steps. Before verification it needs an account and sends it to be
// checked; afterwards it needs the secret of the row in use. The check of that row looks at
// isPasswordType_, so text left in the hidden row does not count.
void LoginNewController::confrimClicked() {
    resignKeyboard();
    if (!isAccountVerified_) {
        if (accountView_->text().empty()) {
            showTip("未输入账号");
            return;
        }
        startVerifyAccount();
        return;
    }
    if (isPasswordType_ && passwordView_->text().empty()) {
        showTip("请输入密码");
        return;
    }
    if (!isPasswordType_ && codeView_->text().empty()) {
        showTip("请输入验证码");
        return;
    }
    // With user_role "0" the user has to pick a role first, and alertView_itemSelectWithIndex
    // continues the login. The answer goes into user_type and nothing in this class changes
    // user_role, so closing the alert without a choice simply leads back here on the next press.
    if (loginManager_ && loginManager_->user_role == "0") {
        auto alert = CommonAlertView::initWithTitle_Images_Contents(
            "请选择登录角色", std::vector<std::string>{"laoshi_03.png", "jiazhang_03.png"}, {"教师", "家长"});
        alert->setTag(kRoleAlertTag);
        alert->setDelegate(selfAs(this));
        alert->show();
        return;
    }
    startLogin();
}

// Also called where no automatic login is running; with no record and no splash, both steps do
// nothing.
void LoginNewController::abandonAutoLogin() {
    autoModel_.reset();
    removeLaunchImage();
}

void LoginNewController::autoLogin() {
    // A device that ran an earlier build may still hold passwords as typed: from now on only their digests
    // are kept, offered in the saved-account list and sent.
    upgradeSavedPasswords();
    if (!os::UserDefaults::standard()->object(kFirstLaunchKey)) {
        return;
    }
    auto saved = AutoLoginModel::obtain();
    if (!saved || saved->userName.empty()) {
        removeLaunchImage();
        return;
    }
    // From here on a filled autoModel_ marks the attempt as automatic; verifyAccepted goes
    // straight on to startLogin because of it.
    autoModel_ = std::move(saved);
    accountView_->setText(autoModel_->userName);
    startVerifyAccount();
}

// Sends whatever the account row holds now and expects the caller to have filled it. A refusal and
// a network failure both end an automatic attempt and show a tip; only an accepted reply goes on
// to verifyAccepted.
void LoginNewController::startVerifyAccount() {
    showLoginWaitingView();
    std::weak_ptr<LoginNewController> weak = selfAs(this);
    // The screen outlives the account it asks in: when that account ends first, the screen waits for
    // nothing and takes input again, with no tip.
    const ReplyWait wait([weak] {
        if (auto screen = weak.lock()) {
            screen->removeWaitingView();
            screen->abandonAutoLogin();
        }
    });
    HttpConnctionManager::sharedInstance().verifyLoginAccount_successedBlock_failedBolck(
        accountView_->text(),
        [weak, wait](const nlohmann::json& reply) {
            wait.replied();
            if (auto screen = weak.lock()) {
                screen->removeWaitingView();
                if (!isReplySuccess(reply)) {
                    screen->abandonAutoLogin();
                    screen->showTip(replyRefusalText(reply));
                    return;
                }
                screen->verifyAccepted(reply);
            }
        },
        [weak, wait](const ApiOperationPtr&, const ApiError&) {
            wait.replied();
            if (auto screen = weak.lock()) {
                screen->removeWaitingView();
                screen->abandonAutoLogin();
                screen->showTip("网络异常");
            }
        });
}

// The tag tells alertView_clickButtonWithIndex which question was asked, and so which screen the
// second button opens.
void LoginNewController::showConfirmAlert(int tag, const std::string& message) {
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("温馨提示", message, "暂不",
                                                                                  std::string("好的"));
    alert->setTag(tag);
    alert->setDelegate(selfAs(this));
    alert->show();
}

// Sorts an accepted account into three outcomes. One with both statuses matching is unknown to the
// service and is offered registration, with the form still in its first step. One that has no
// password yet becomes verified but is offered to set one. The rest wait for their secret or, in
// an automatic login, go on at once.
void LoginNewController::verifyAccepted(const nlohmann::json& reply) {
    loginManager_ = LoginManager::parsingWithDictionary(reply);
    if (loginManager_->parent_statu == "6" && loginManager_->teacher_statu == "4") {
        abandonAutoLogin();
        showConfirmAlert(kNotUserAlertTag, "您还不是Lumesca用户,现在去注册吧。");
        return;
    }
    setIsAccountVerified(true);
    if (loginManager_->is_first_install == "0") {
        abandonAutoLogin();
        showConfirmAlert(kSetPasswordAlertTag, "您尚未登录过Lumesca平台，是否先设置密码？");
        return;
    }
    if (autoModel_) {
        // The saved record holds the digest the server accepted last time: send it as it is.
        passwordView_->setText(autoModel_->passWord);
        passwordHoldsStoredDigest_ = true;
        passwordView_->setIsRightHidden(true);
        // The automatic path bypasses confrimClicked and with it the role question, so the role
        // comes from the saved record.
        loginManager_->user_type = autoModel_->userType;
        startLogin();
    }
}

// Expects loginManager_ to be set by verifyAccepted and the row in use to be filled. The same
// method serves the button, the role alert and the automatic login.
void LoginNewController::startLogin() {
    const bool password = isPasswordType_;
    const std::string secret = password ? passwordView_->text() : codeView_->text();
    // The mark counts in password mode only. If a saved account filled the password row and the
    // user then switched to SMS, the code is not taken for a digest.
    loginManager_->setPasswordIsDigest(password && passwordHoldsStoredDigest_);
    showLoginWaitingView();
    std::weak_ptr<LoginNewController> weak = selfAs(this);
    // The transaction goes to the container from here: the login ends a scope on its way, and what the
    // screen keeps may be emptied with it.
    const auto transaction = loginManager_;
    transaction->startLoginWithAccount_password_login_type_loginCompletion(
        accountView_->text(), secret, password ? LoginManager::kPasswordLogin : LoginManager::kSmsCodeLogin,
        [weak, transaction](bool success, const std::string& message) {
            auto screen = weak.lock();
            if (!screen) {
                return;
            }
            screen->removeWaitingView();
            // Runs on failure as well, so a refused automatic login releases the splash and leaves
            // the form to the user.
            screen->abandonAutoLogin();
            if (success) {
                screen->loginSucceeded(transaction);
            } else {
                screen->showTip(message);
            }
        });
}

// Builds the logged-in container by name, hands it the tab root and the transaction, and pushes it
// unanimated. The form beneath is then set back to the account step, ready for when the user
// returns.
void LoginNewController::loginSucceeded(const std::shared_ptr<LoginManager>& transaction) {
    showAvatar(LoginUserUtil::headUrl().value_or(std::string()));
    auto& registry = ui::ClassRegistry::shared();
    auto tabRoot = registry.createController("MainTabBarViewController");
    auto container = registry.createController("SideslipViewController");
    if (auto loggedIn = std::dynamic_pointer_cast<LoggedInContainer>(container)) {
        loggedIn->setMainViewController(tabRoot);
        loggedIn->setLoginManager(transaction);
    }
    if (container) {
        if (auto navigation = navigationController()) {
            navigation->pushViewController(container, false);
        }
    }
    accountView_->setIsRightHidden(false);
    setIsAccountVerified(false);
    // Tells forgetSecretsOfUserWhoLeft that the rows now belong to a session. It is set only after
    // success, so the scope ended by the login itself does not empty them.
    rowsBelongToLoggedInUser_ = true;
}

void LoginNewController::forgetSecretsOfUserWhoLeft() {
    // A login ends the scope too, before it stores its session: rows that have not logged anybody in yet
    // are the person's at the phone, and stay.
    if (!std::exchange(rowsBelongToLoggedInUser_, false)) {
        return;
    }
    passwordView_->setText({});
    codeView_->setText({});
    passwordHoldsStoredDigest_ = false;
    passwordView_->setIsRightHidden(false);
    // It holds the password as it was sent; the next login is verified afresh and makes its own.
    loginManager_.reset();
}

// SMS login needs a mobile number, while a password login also takes other account names, so the
// check is made here and not during verification. The number is captured by value: the request
// names the account as it was at the tap, even if the row is edited later.
void LoginNewController::codeClicked() {
    const std::string account = accountView_->text();
    if (!containsMobileNumber(account)) {
        showTip("请通过手机号码进行短信登录");
        return;
    }
    sendSmsCodeThenCountDown(
        selfAs(this), codeView_->rightButton(),
        {.send =
             [account](SuccessBlock success, FailedBlock failure) {
                 HttpConnctionManager::sharedInstance().sendVerifyCode_sendType_successedBlock_failedBolck(
                     account, "1", std::move(success), std::move(failure));
             },
         .isAccepted = isReplySuccess,
         .messageOf = [](const nlohmann::json& reply) { return replyRefusalText(reply); }});
}

void LoginNewController::getPasswordClicked() {
    resignKeyboard();
    auto recovery = ui::ClassRegistry::shared().createController("GetPasswordViewController");
    if (!recovery) {
        return;
    }
    // A recovery screen without this interface is still opened, just not prefilled. The user type
    // is empty when no account has been verified yet.
    if (auto entry = std::dynamic_pointer_cast<AccountScreenEntry>(recovery)) {
        entry->setDefaultPhone(accountView_->text());
        entry->setUserType(loginManager_ ? loginManager_->user_type : std::string());
    }
    if (auto navigation = navigationController()) {
        navigation->pushViewController(recovery, true);
    }
}

void LoginNewController::registerClicked() {
    resignKeyboard();
    pushToRegister(std::nullopt);
}

// Without a number the registration screen opens blank. Both the button on this screen and the
// "not a user" alert come through here.
void LoginNewController::pushToRegister(const std::optional<std::string>& phoneNum) {
    auto registration = ui::ClassRegistry::shared().createController("RegisterNewController");
    if (!registration) {
        return;
    }
    if (auto entry = std::dynamic_pointer_cast<AccountScreenEntry>(registration); entry && phoneNum) {
        entry->setPhoneNum(*phoneNum);
    }
    if (auto navigation = navigationController()) {
        navigation->pushViewController(registration, true);
    }
}

// Index 0 is the teacher and gives "1"; any other index gives "3". loginManager_ is checked again
// because the account may have ended while the alert was open, which resets it.
void LoginNewController::alertView_itemSelectWithIndex(CommonAlertView& alertView, int index) {
    if (alertView.tag() != kRoleAlertTag || !loginManager_) {
        return;
    }
    loginManager_->user_type = index == 0 ? "1" : "3";
    startLogin();
}

void LoginNewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    // Index 1 is the agreeing button; the other one closes the question and leaves the form as it
    // is.
    if (index != 1) {
        return;
    }
    if (alertView.tag() == kNotUserAlertTag) {
        const std::string account = accountView_->text();
        // An account that is not a mobile number is not passed on, since the registration screen
        // expects a phone number.
        pushToRegister(containsMobileNumber(account) ? std::optional<std::string>(account) : std::nullopt);
    } else if (alertView.tag() == kSetPasswordAlertTag) {
        getPasswordClicked();
    }
}

}  // namespace lumesca
