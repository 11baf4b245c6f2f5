/*
 * Builds a form of three secure fields, checks what was typed, then sends the old and new
 * passwords as digests and reports the outcome in a short tip. viewDidLoad creates the fields and
 * icons the other methods use, so it has to run first. A press of the button goes through
 * loginBtnClicked to requestChange, and an accepted reply through changeAccepted to
 * backBtnClicked. Replies hold the screen weakly and touch it only while the account that asked is
 * still current.
 */
#include "account/ChangePwdViewController.h"

#include "account/RegisterListModels.h"
#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ChangePwdViewController)

namespace {

constexpr const char* kChangeIconIdle = "pwd_icon_un@2x";
constexpr const char* kChangeIconFocused = "pwd_icon_on@2x";
constexpr double kChangeReturnDelay = 1.0;
constexpr int kChangeTipSeconds = 1;

}  // namespace

void ChangePwdViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    titleLabel->setText("修改密码");

    // The index sets the band's place and the icon member it fills, while the tag leads
    // iconOfField to an icon. The two have to agree: 0 with the old password, 1 with the new one,
    // 2 with the confirmation.
    m_nameInput = addBand(0, kOldPasswordTag, "请输入原密码");
    m_pwdInput = addBand(1, kNewPasswordTag, "请输入新密码");
    m_confirmPwdInput = addBand(2, kConfirmPasswordTag, "请再一次输入新密码");

    const double width = ui::Screen::main().width();
    // Three bands of 50 and a gap of 30 put the button 180 below the navigation bar; another band
    // would need the 3 raised.
    auto confirm =
        ui::make<ui::Button>(ui::Rect{30, kNavigationBarHeight + 3 * kBandHeight + 30, width - 60, 40});
    confirm->setTitle("确定");
    confirm->setBackgroundImage(ui::Image::named("loginBtnBg@2x"));
    confirm->setCornerRadius(5);
    confirm->addTarget(selfAs(this), &ChangePwdViewController::loginBtnClicked,
                       ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirm);
}

std::shared_ptr<ui::TextField> ChangePwdViewController::addBand(int index, int tag,
                                                                const std::string& placeholder) {
    const double width = ui::Screen::main().width();
    // The band runs one unit past each side of the screen: at a width of 320 it spans -1 to 321.
    // Its line starts at 49.5, so it fills the last half unit of the 50.
    auto band =
        ui::make<ui::View>(ui::Rect{-1, kNavigationBarHeight + index * kBandHeight, width + 2, kBandHeight});
    band->setBackgroundColor(ui::Color::white());
    auto line = ui::make<ui::View>(ui::Rect{0, kBandHeight - 0.5, width + 2, 0.5});
    line->setBackgroundColor(ui::Color::lightGray());
    band->addSubview(line);

    auto icon = ui::make<ui::ImageView>(ui::Rect{30, 14, 18, 22});
    icon->setImage(ui::Image::named(kChangeIconIdle));
    band->addSubview(icon);
    (index == 0 ? accountIcon : index == 1 ? pwdIcon : icon3) = icon;

    auto field = ui::make<ui::TextField>(ui::Rect{80, 10, width - 80, 30});
    field->setTag(tag);
    field->setPlaceholder(placeholder);
    field->setSecureTextEntry(true);
    field->setTextAlignment(ui::TextAlignment::Left);
    field->setDelegate(selfAs<ui::TextFieldDelegate>(this));
    band->addSubview(field);

    view()->addSubview(band);
    return field;
}

// Any tag other than the first two gets the confirmation icon, so callers have to rule out unknown
// tags themselves.
const std::shared_ptr<ui::ImageView>& ChangePwdViewController::iconOfField(int tag) const {
    switch (tag) {
        case kOldPasswordTag:
            return accountIcon;
        case kNewPasswordTag:
            return pwdIcon;
        default:
            return icon3;
    }
}

void ChangePwdViewController::textFieldDidBeginEditing(ui::TextField& textField) {
    const int focused = textField.tag();
    // Without this check a field with some other tag would match none of the three below and set
    // every icon to idle.
    if (focused != kOldPasswordTag && focused != kNewPasswordTag && focused != kConfirmPasswordTag) {
        return;
    }
    // All three icons are set each time, because the field that just lost the focus has to go back
    // to idle as well.
    for (const int tag : {kOldPasswordTag, kNewPasswordTag, kConfirmPasswordTag}) {
        if (const auto& icon = iconOfField(tag)) {
            icon->setImage(ui::Image::named(tag == focused ? kChangeIconFocused : kChangeIconIdle));
        }
    }
}

// The checks run in field order and stop at the first that fails, so one press shows one tip at
// most; with all three fields empty it is the tip about the old password. The two new entries are
// compared as typed, before any digest is made.
void ChangePwdViewController::loginBtnClicked(ui::Control& /*sender*/) {
    view()->endEditing(true);
    const std::string& oldPassword = m_nameInput->text();
    const std::string& newPassword = m_pwdInput->text();
    const std::string& confirmation = m_confirmPwdInput->text();
    if (oldPassword.empty()) {
        showMsg("旧密码不能为空！");
    } else if (newPassword.empty()) {
        showMsg("新密码不能为空！");
    } else if (confirmation.empty()) {
        showMsg("确认密码不能为空！");
    } else if (newPassword != confirmation) {
        showMsg("两次输入的新密码不相同！");
    } else {
        requestChange(oldPassword, newPassword);
    }
}

void ChangePwdViewController::requestChange(const std::string& oldPassword, const std::string& newPassword) {
    std::weak_ptr<ChangePwdViewController> weakSelf = selfAs(this);
    // Taken before the request goes out, so the reply can tell whether the account logged in by
    // then is still the one that asked.
    const AccountScope asker = AccountScope::current();
    // Answered whoever is logged in when the reply lands: the owner of the saved password writes the new
    // digest for the account that asked (PasswordSettingCommands), and only the asker's screen hears of it.
    AccountScope::sendUnbound(AccountScope::Unbound::PasswordChange, [&] {
        // The digest of the new password goes first and that of the old one second. Both have the
        // same type, so a swap would still compile.
        HttpConnctionManager::sharedInstance().modifyPassword_oldPwd_successedBlock_failedBolck(
            SkolvaEncrypt::Skolvamd5(newPassword), SkolvaEncrypt::Skolvamd5(oldPassword),
            [weakSelf, asker](const nlohmann::json& reply) {
                const auto self = weakSelf.lock();
                if (!self || !asker.isCurrent()) {
                    return;
                }
                if (isReplySuccess(reply)) {
                    self->changeAccepted();
                } else {
                    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(
                        replyRefusalText(reply), self->view(), kChangeTipSeconds);
                }
            },
            [weakSelf, asker](const ApiOperationPtr&, const ApiError&) {
                if (const auto self = weakSelf.lock(); self && asker.isCurrent()) {
                    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("修改失败", self->view(),
                                                                                    kChangeTipSeconds);
                }
            });
    });
}

void ChangePwdViewController::changeAccepted() {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration("修改成功", view(), kChangeTipSeconds);
    std::weak_ptr<ChangePwdViewController> weakSelf = selfAs(this);
    // The return waits as long as the tip is shown, one second, so the user can read it before the
    // screen goes. The weak hold covers a screen that is already gone by then.
    os::dispatch_after(kChangeReturnDelay, AccountScope::current().bind([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->backBtnClicked();
        }
    }));
}

}  // namespace lumesca
