/*
 * Shows the outcome of a join and the account to log in with, then leads out of the joining flow.
 * isPassAudit_ selects the wording, and the length of that wording sets the height of the card and
 * the position of the button. Each view getter asks for the view above it, so asking for the
 * button builds the whole screen from the title down. Leaving is handled by confirmClicked alone,
 * which tries the flow's opener before falling back to the root screen.
 */
#include "account/JoinSuccessViewController.h"

#include "account/JoinClassFlowExit.h"
#include "account/LoginButton.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

namespace {

constexpr double kJoinSuccessRowRatio = 0.079;

// The leading spaces indent both paragraphs. They and the line break are part of the measured
// text, so changing them changes the height of the card.
constexpr const char* kJoinSuccessReviewDetail =
    "      "
    "为了更好地为您提供服务，平台将对您的信息进行审核，审核通过后，您就可以使用Lumesca的完整功能了。\r\n"
    "      现在您可以使用以下账号登录客户端先行体验，并查询审核状态";

// Builds a label without adding it to a view; the calling getter does that, so it also decides the
// stacking order.
std::shared_ptr<ui::Label> makeJoinSuccessGreyLabel(ui::Rect frame, const std::string& text) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(ui::Color::gray());
    label->setFont(ui::Font::system(12));
    return label;
}

}  // namespace

std::shared_ptr<JoinSuccessViewController> JoinSuccessViewController::initWithIsPassAudit(bool isPassAudit) {
    return ui::make<JoinSuccessViewController>(isPassAudit);
}

JoinSuccessViewController::JoinSuccessViewController(bool isPassAudit) : isPassAudit_(isPassAudit) {}

void JoinSuccessViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    // The way back would lead to the form that has already been sent.
    removeBackBtn();
    // The button sits below the card, which reaches below the account label: this builds them all.
    confirmButton();
}

const std::shared_ptr<ui::Label>& JoinSuccessViewController::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::make<ui::Label>(
            ui::Rect{(ui::Screen::main().width() - 200) / 2, kNavigationBarHeight + 30, 200, 20});
        titleLabel_->setText(isPassAudit_ ? "恭喜您，加入班级成功！" : "您的班级加入申请已提交");
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setTextColor(ui::Color::hex("#009662"));
        titleLabel_->setFont(ui::Font::system(15));
        view()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

// The height is measured from the text before the label is made, with the same 12-point font and
// width that the label uses. If one of them changes alone, the text may be cut off or leave a gap.
const std::shared_ptr<ui::Label>& JoinSuccessViewController::detailLabel() {
    if (!detailLabel_) {
        // 35 on each side, which is 20 inside the card's own margin of 15.
        const double width = ui::Screen::main().width() - 70;
        const std::string text = isPassAudit_ ? "现在您可以使用以下账号登录客户端" : kJoinSuccessReviewDetail;
        const double height =
            FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(12), width).height + 5;
        detailLabel_ = makeJoinSuccessGreyLabel({35, titleLabel()->frame().maxY(), width, height}, text);
        // Zero lifts the line limit, so the longer review text can wrap.
        detailLabel_->setNumberOfLines(0);
        view()->addSubview(detailLabel_);
    }
    return detailLabel_;
}

// Without a current account the label shows just its prefix.
const std::shared_ptr<ui::Label>& JoinSuccessViewController::accountLabel() {
    if (!accountLabel_) {
        accountLabel_ = makeJoinSuccessGreyLabel(
            {35, detailLabel()->frame().maxY(), 150, 20},
            "账号：" + LoginUserUtil::accountOfCurrentLoginer().value_or(std::string{}));
        view()->addSubview(accountLabel_);
    }
    return accountLabel_;
}

// Its size follows the labels. With a detail text 35 high, measured from the navigation bar, the
// title spans 30 to 50, the detail 50 to 85 and the account 85 to 105, so the card runs from 20 to
// 115.
const std::shared_ptr<ui::View>& JoinSuccessViewController::whiteView() {
    if (!whiteView_) {
        const double top = kNavigationBarHeight + 20;
        const double bottom = accountLabel()->frame().maxY() + 10;
        whiteView_ = ui::make<ui::View>(ui::Rect{15, top, ui::Screen::main().width() - 30, bottom - top});
        whiteView_->setBackgroundColor(ui::Color::white());
        whiteView_->setCornerRadius(5);
        // The labels are already in the view when the card is made, so it is inserted below the
        // title, the first of them; added on top, its white background would cover them.
        view()->insertSubviewBelow(whiteView_, titleLabel());
    }
    return whiteView_;
}

const std::shared_ptr<LoginButton>& JoinSuccessViewController::confirmButton() {
    if (!confirmButton_) {
        const auto& screen = ui::Screen::main();
        confirmButton_ =
            LoginButton::initWithFrame({10, whiteView()->frame().maxY() + 70, screen.width() - 20,
                                        kJoinSuccessRowRatio * screen.height()});
        confirmButton_->setTitle("立即登录");
        confirmButton_->addTarget(selfAs(this), &JoinSuccessViewController::confirmClicked,
                                  ui::ControlEvent::TouchUpInside);
        view()->addSubview(confirmButton_);
    }
    return confirmButton_;
}

// Refuses every recognizer that asks this screen, whichever gesture it is.
bool JoinSuccessViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& /*recognizer*/) {
    return false;
}

void JoinSuccessViewController::confirmClicked(ui::Control& /*sender*/) {
    const auto navigation = navigationController();
    if (!navigation) {
        return;
    }
    // A true result means the helper has already done the navigation, so nothing more may be
    // popped here.
    if (!leaveJoinClassFlowToItsOpener(*navigation)) {
        // A logged-in user who joined from the contacts: the joining is done, so the flow's screens close
        // and the user is back where the flow began, instead of being left on this screen.
        navigation->popToRootViewController(true);
    }
}

}  // namespace lumesca
