/*
 * Stacks four text lines on a white view and makes the last two react to taps. showOver ties the
 * gate to its host, which is held weakly because the host's view owns the gate. The order line
 * asks the server about the login account and pushes a screen chosen by the reply, and the
 * explanation line opens ServicePlanPopup. Spinner, tips and navigation all go through the host,
 * so the order call can finish even if the gate has been removed.
 */
#include "contacts/ServicePlanGateView.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/RequestFailureTip.h"
#include "contacts/ServicePlanPopup.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/BaseViewController.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

// Besides placing the gate below the bar, this height enters the formula for the first line's top
// in init.
constexpr double kGateTopBarHeight = 64;
constexpr double kGateLineX = 40;
// The small screen (320 x 568) sets every line in 15 points.
constexpr double kGateSmallScreenHeight = 568;
constexpr int kGateFailureTipSeconds = 2;

// The same margin is kept on both sides: at a width of 320 a line starts at 40 and is 240 wide.
// Zero lines means no limit, so long text wraps.
std::shared_ptr<ui::Label> gateLine(double top, double height, const char* text, double width) {
    auto label = ui::make<ui::Label>(ui::Rect{kGateLineX, top, width - 2 * kGateLineX, height});
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setNumberOfLines(0);
    return label;
}

// The label ends up owning the action through its recognizer, so an action must not hold the gate
// or the label strongly.
void gateOnTap(const std::shared_ptr<ui::Label>& label, std::function<void()> action) {
    label->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(label.get(), [action = std::move(action)](ui::GestureRecognizer&) { action(); });
    label->addGestureRecognizer(tap);
}

// Does nothing when no screen could be created for the name or when the host is not in a
// navigation controller.
void gatePush(BaseViewController& host, const char* className) {
    const auto screen = ui::ClassRegistry::shared().createController(className);
    const auto navigation = host.navigationController();
    if (screen && navigation) {
        navigation->pushViewController(screen, true);
    }
}

}  // namespace

std::shared_ptr<ServicePlanGateView> ServicePlanGateView::showOver(const std::shared_ptr<BaseViewController>& host) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto gate = ui::make<ServicePlanGateView>(
        ui::Rect{0, kGateTopBarHeight, screen.width(), screen.height() - kGateTopBarHeight});
    // Set after construction and init, so init cannot use the host. A null host gives a gate that
    // belongs to no view and whose taps do nothing.
    gate->host_ = host;
    if (host) {
        host->view()->addSubview(gate);
    }
    return gate;
}

ServicePlanGateView::ServicePlanGateView(ui::Rect frame) : ui::View(frame) {}

void ServicePlanGateView::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();
    setBackgroundColor(ui::Color::white());
    setUserInteractionEnabled(true);
    const ui::Color grey = ui::Color::hex("787878");

    // Each line is placed from the bottom of the one before, so a changed height moves all that
    // follow. At a width of 320 the tops are 78, 163, 238 and 268.
    tipLabel_ = gateLine((width - kGateTopBarHeight) / 2 - 50, 80, kTitleLine, width);
    tipLabel_->setTextColor(ui::Color::black());
    tipLabel1_ = gateLine(tipLabel_->frame().maxY() + 5, 70, kOptionsLine, width);
    tipLabel1_->setTextColor(grey);
    tipLabel1_->setUserInteractionEnabled(true);
    orderLabel_ = gateLine(tipLabel1_->frame().maxY() + 5, 20, kOrderLine, width);
    orderLabel_->setTextColor(grey);
    explanationLabel_ = gateLine(orderLabel_->frame().maxY() + 10, 20, kExplanationLine, width);
    explanationLabel_->setTextColor(grey);
    explanationLabel_->setFont(ui::Font::system(17));

    // The order line's link part: all but its first two characters and its last one.
    ui::AttributedString order(kOrderLine, {.foregroundColor = grey});
    const std::size_t orderLength = Utf16::length(kOrderLine);
    // The range is a start and a length in UTF-16 units, not UTF-8 bytes. The line has 20 units,
    // so 17 are coloured from index 2, which leaves out "2、" and the final "；". The subtraction is
    // unsigned, so the text must keep at least three units.
    order.addForegroundColor({2, orderLength - 3}, ui::Color::hex("004DC0"));
    orderLabel_->setAttributedText(order);

    // Has to follow the explanation line's 17-point font, which it replaces on this screen. The
    // match is exact: other heights keep their fonts.
    if (ui::Screen::main().height() == kGateSmallScreenHeight) {
        for (const auto& label : {tipLabel_, tipLabel1_, orderLabel_, explanationLabel_}) {
            label->setFont(ui::Font::system(15));
        }
    }
    const std::weak_ptr<ServicePlanGateView> weak = selfAs(this);
    gateOnTap(orderLabel_, [weak] {
        if (const auto gate = weak.lock()) {
            gate->tipLabel1Tap();
        }
    });
    gateOnTap(explanationLabel_, [weak] {
        if (const auto gate = weak.lock()) {
            gate->tipLabel2Tap();
        }
    });
    for (const auto& label : {tipLabel_, tipLabel1_, orderLabel_, explanationLabel_}) {
        addSubview(label);
    }
}

// Called by the tap on orderLabel_, not on tipLabel1_, which has no recognizer.
void ServicePlanGateView::tipLabel1Tap() {
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    host->showWaitingView();
    // The handlers need only the host, so they capture it and not the gate. While the host lives,
    // both remove the spinner before anything else.
    const std::weak_ptr<BaseViewController> weakHost = host;
    HttpConnctionManager::sharedInstance().JudgePhoneStringWithPhoneNum_successBlock_failedBolck(
        LoginUserUtil::accountOfCurrentLoginer().value_or(""),
        [weakHost](const nlohmann::json& reply) {
            const auto screen = weakHost.lock();
            if (!screen) {
                return;
            }
            screen->removeWaitingView();
            // A refused request ends quietly: the spinner goes, no tip is shown and no screen is
            // pushed.
            if (!isReplySuccess(reply)) {
                return;
            }
            // Only -1 leads to the tip screen; any other number, such as 0 or 1, opens the order
            // screen.
            gatePush(*screen, integerForKey(reply, "is_other_net") == -1 ? "TipViewController"
                                                                        : "NewOrderViewController");
        },
        [weakHost](const ApiOperationPtr&, const ApiError& error) {
            if (const auto screen = weakHost.lock()) {
                screen->removeWaitingView();
                PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(requestFailureTip(error), screen->view(),
                                                                             kGateFailureTipSeconds);
            }
        });
}

void ServicePlanGateView::tipLabel2Tap() {
    if (const auto host = host_.lock()) {
        ServicePlanPopup::showIn(host->view());
    }
}

}  // namespace lumesca
