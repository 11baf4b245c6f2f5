/*
 * Shows a template's title and full text under a bar with back and delete buttons, and sends the
 * deletion once it is confirmed. The caller sets `inputtitle` and `inputmessage` before the view
 * loads, because viewDidLoad puts them into the labels once; `inputid` is read only when the
 * deletion is confirmed. The delete button opens an alert whose answer comes back through the
 * alertView methods, and the page is dismissed whatever the answer. The request runs in a static
 * method that needs nothing of the page.
 */
#include "homework/DeleteJump.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/DataGetters.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/CommonAlertView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr double kDeleteJumpTitleLabelHeight = 40;
// The bar's 64 and the title's 40 add up to 104, so the text starts right below the title; a
// change to either height has to be made here too.
constexpr double kDeleteJumpMessageTop = 104;
constexpr double kDeleteJumpMessageLeft = 10;
constexpr double kDeleteJumpMessageWidth = 300;

}  // namespace

void DeleteJump::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const double width = ui::Screen::main().width();
    view()->setBackgroundColor(ui::Color::white());
    buildBar();

    auto title = ui::make<ui::Label>(ui::Rect{0, kBarHeight, width, kDeleteJumpTitleLabelHeight});
    title->setBackgroundColor(ui::Color::lightGray());
    title->setText(inputtitle);
    view()->addSubview(title);

    auto message = ui::make<ui::Label>(
        ui::Rect{kDeleteJumpMessageLeft, kDeleteJumpMessageTop, kDeleteJumpMessageWidth, 0});
    message->setBackgroundColor(ui::Color::white());
    message->setNumberOfLines(0);
    message->setLineBreakMode(ui::LineBreakMode::WordWrap);
    message->setText(inputmessage);
    // The label starts with no height; its wrapping and text must be set before it is measured at
    // the fixed width, and only the measured height is then taken over.
    const ui::Size fitted = message->sizeThatFits({kDeleteJumpMessageWidth, 0});
    message->setFrame({kDeleteJumpMessageLeft, kDeleteJumpMessageTop, kDeleteJumpMessageWidth, fitted.height});
    view()->addSubview(message);
}

void DeleteJump::buildBar() {
    const double width = ui::Screen::main().width();
    auto bar = ui::make<ui::View>(ui::Rect{0, 0, width, kBarHeight});
    bar->setBackgroundColor(ui::Color::rgb(53, 195, 169));
    view()->addSubview(bar);

    auto back = ui::make<ui::Button>(ui::Rect{0, 20, 51, 41});
    back->setImage(ui::Image::named("news_back@2x.png"), ui::ControlState::Normal);
    back->setAccessibilityLabel("返回");
    back->setImage(ui::Image::named("news_back@2x.png"), ui::ControlState::Highlighted);
    back->addTarget(selfAs(this), &DeleteJump::backBtnClicked, ui::ControlEvent::TouchUpInside);
    bar->addSubview(back);

    auto title = ui::make<ui::Label>(ui::Rect{20, 0, width - 40, 44});
    // Moving the centre to 42 shifts the 44 high label from 0 to 44 down to 20 to 64, so it ends
    // at the bar's lower edge.
    title->setCenter({width / 2, 42});
    title->setFont(ui::Font::boldSystem(19));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("模板管理");
    bar->addSubview(title);

    auto remove = ui::make<ui::Button>(ui::Rect{width - 60, 20, 60, 40});
    remove->setTitle("删除", ui::ControlState::Normal);
    remove->addTarget(selfAs(this), &DeleteJump::settingBtnClicked, ui::ControlEvent::TouchUpInside);
    bar->addSubview(remove);
}

void DeleteJump::backBtnClicked(ui::Control&) {
    dismissViewController(false);
}

void DeleteJump::settingBtnClicked(ui::Control&) {
    const auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle("提示消息", kConfirmText,
                                                                                      "取消", "确认");
    // Set before the alert is shown, so that its answer has somewhere to go.
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    // The alert goes onto the window's first screen, which this modal page covers: it is moved up here.
    if (alert->show()) {
        view()->addSubview(alert);
    }
}

void DeleteJump::alertView_clickButtonWithIndex(CommonAlertView&, int index) {
    alertView_clickedButtonAtIndex(index);
}

void DeleteJump::alertView_clickedButtonAtIndex(int index) {
    if (index == 1) {
        // The request starts before the dismissal, while the page and its `inputid` are certainly
        // there; an index other than 1 only closes the page.
        sendDeletion(inputid);
    }
    dismissViewController(false);
}

void DeleteJump::sendDeletion(const std::string& templateId) {
    HttpConnctionManager::sharedInstance().userTemplateDelete_successBlock_failedBolck(
        templateId,
        // The deletion taken is TemplateChanges' to announce; the page has gone, so only why it was not taken
        // is said here, over the window.
        [](const nlohmann::json& reply) {
            // A reply can arrive and still be a refusal, so the status is checked here; the second
            // callback covers requests that failed without a usable reply.
            if (isReplySuccess(reply)) {
                return;
            }
            PubllicMaskViewHelper::showTipViewWith_WhenChattingWithCenter_withDuration(
                replyRefusalText(reply), 0, kFailureTipSeconds);
        },
        [](const ApiOperationPtr&, const ApiError&) {
            PubllicMaskViewHelper::showTipViewWith_WhenChattingWithCenter_withDuration(kRequestFailed, 0,
                                                                                     kFailureTipSeconds);
        });
}

}  // namespace lumesca
