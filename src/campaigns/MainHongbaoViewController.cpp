/*
 * Drives the shake page: it picks the phone check or the shake view, turns a shake into a draw on
 * the server and shows a win or a miss. One content view is on screen at a time, held in
 * viewHongbao_, while the views themselves are kept and reused. A result appears only when both
 * the gesture has ended and the answer has arrived, in either order. Draws are numbered, so that
 * an answer to an older draw cannot disturb a newer one.
 */
#include "campaigns/MainHongbaoViewController.h"

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "api/SessionExpiry.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/ActivityDetailViewController.h"
#include "campaigns/CampaignPhoneChecks.h"
#include "campaigns/CheckPhoneNumView.h"
#include "campaigns/YaoHongBaoView.h"
#include "campaigns/YaoyiyaoResultVIew.h"
#include "campaigns/YaoyiyaoSucView.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "platform/av/SystemSound.h"
#include "platform/os/Device.h"
#include "platform/os/Timer.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/UserDefaultsConversions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(MainHongbaoViewController)

namespace {

constexpr const char* kHongbaoBarColor = "#e64437";

}  // namespace

MainHongbaoViewController::MainHongbaoViewController() = default;

MainHongbaoViewController::~MainHongbaoViewController() {
    // Stops the timer from outliving the page; its callback holds the page weakly and would find
    // nothing to do.
    if (drawWatchdog_) {
        drawWatchdog_->invalidate();
    }
}

ui::Rect MainHongbaoViewController::contentFrame() const {
    const auto& screen = ui::Screen::main();
    return {0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight};
}

void MainHongbaoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationBG->setBackgroundColor(ui::Color::hex(kHongbaoBarColor));
    viewHongbao();
    view()->addSubview(viewHongbao_);
    nWinPrice_ = 0;
    nWinType_ = 0;
    isUp_ = false;
    isShaking_ = false;
    // Keeps the content beneath the navigation bar and the other views that the base page put up.
    view()->sendSubviewToBack(viewHongbao_);

    m_rightBtn->setTitle(std::string("搜索"));
    // A titled button: the base's picture would show under its word.
    m_rightBtn->setBackgroundImage(nullptr);
    m_rightBtn->setImage(ui::Image::named("wx_share@2x"));
    m_rightBtn->setAccessibilityLabel("分享");
    // On a 320-point screen the button runs from 240 to 310, which leaves a margin of 10.
    m_rightBtn->setFrame({ui::Screen::main().width() - 80, 27, 70, 30});
    m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
    m_rightBtn->setHidden(true);

    // A number the server verified, from this page's check or another's left before the answer: a page still
    // asking for it goes on to the shake view.
    followOwner(CampaignPhoneChecks::kPhoneChecked, nullptr,
                [weak = std::weak_ptr<MainHongbaoViewController>(selfAs(this))](const nlohmann::json&) {
                    // Acts only while the phone check is on screen, so a late notice does not
                    // replace a shake or result view.
                    if (const auto page = weak.lock();
                        page && page->chekPhoneNum_ && page->viewHongbao_ == page->chekPhoneNum_) {
                        page->showCheckedContent();
                    }
                });
    // An expired session answers the draw with no callback at all: the notice frees the page instead.
    observeNotification(
        SessionExpiry::kNotificationName,
        [weak = std::weak_ptr<MainHongbaoViewController>(selfAs(this))](const os::Notification&) {
            // Passing the current number makes endDraw() accept the call; without it isShaking_
            // would hold back further shakes until the watchdog fired.
            if (const auto page = weak.lock(); page && page->isShaking_) {
                LOG_INFO("the session expired while drawing; the next shake draws again");
                page->endDraw(page->drawNumber_);
            }
        });
}

void MainHongbaoViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    resignFirstResponder();
    if (viewHongbao_ == makeShakeView()) {
        yaoHongbao_->showResultTips();
    }
}

void MainHongbaoViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // In UIKit, shake motion goes to the first responder, so the page claims that role once it is
    // visible, after giving it up in viewWillAppear().
    becomeFirstResponder();
    addKeyboardObserve();
}

const std::shared_ptr<YaoHongBaoView>& MainHongbaoViewController::makeShakeView() {
    if (!yaoHongbao_) {
        yaoHongbao_ = ui::make<YaoHongBaoView>(contentFrame());
        yaoHongbao_->delegate = std::weak_ptr<YaoHongBaoDelegate>(selfAs(this));
        setTitle(kTitle);
    }
    return yaoHongbao_;
}

std::shared_ptr<ui::View> MainHongbaoViewController::viewHongbao() {
    // Evaluated anew at each call, so the same function gives the phone check before verification
    // and the shake view once either condition no longer holds.
    const bool mustCheckPhone =
        os::UserDefaults::standard()->integerForKey("iscode") == 1 && LoginUserUtil::isTeacher();
    if (mustCheckPhone) {
        if (!chekPhoneNum_) {
            chekPhoneNum_ = ui::make<CheckPhoneNumView>(contentFrame());
            chekPhoneNum_->delegate = std::weak_ptr<CheckPhoneNumDelegate>(selfAs(this));
            setTitle(kPhoneCheckTitle);
        }
        viewHongbao_ = chekPhoneNum_;
    } else {
        makeShakeView()->RefreshLotteryTime();
        viewHongbao_ = yaoHongbao_;
    }
    return viewHongbao_;
}

void MainHongbaoViewController::showContent(const std::shared_ptr<ui::View>& content) {
    // The old view only leaves the screen; its own member still owns it, so it can be shown again
    // later.
    if (viewHongbao_) {
        viewHongbao_->removeFromSuperview();
    }
    viewHongbao_ = content;
    view()->addSubview(viewHongbao_);
}

void MainHongbaoViewController::showTip(const std::string& text) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), 1);
}

// ---- Shaking ----

void MainHongbaoViewController::motionBegan(ui::MotionType) {
    LOG_INFO("摇一摇");
    // A shake counts only while the shake view is showing. During the phone check or over a result
    // it is ignored, so a result has to be closed before the next draw.
    if (!yaoHongbao_ || viewHongbao_ != yaoHongbao_) {
        return;
    }
    if (isShaking_) {
        // The outstanding draw keeps what it has heard of its own gesture.
        showTip(kWaitingTip);
        return;
    }
    // Both halves of the result condition are reset for the new gesture. It happens after the
    // isShaking_ check, because an outstanding draw still needs them.
    bMotionFinish_ = false;
    bGetResult_ = false;
    auto& campaign = ActivityDataModal::sharedInstance();
    const std::int64_t status = campaign.isActivity();
    if (status != ActivityDataModal::kRunning) {
        showTip(ActivityDataModal::getAcitvityStatuString(status).value_or(""));
        yaoHongbao_->RefreshLotteryTime();
        return;
    }
    // The remaining count is checked before vibrating and sending, so a user without shakes causes
    // no request.
    nLotteryNum_ = campaign.getHongbaoNum();
    if (nLotteryNum_ <= 0) {
        showTip(kNoShakesLeft);
        return;
    }
    av::SystemSound::shared().play(av::SystemSound::kVibrate);
    draw();
}

void MainHongbaoViewController::draw() {
    // Set before the request goes out, so a second shake meanwhile gets the waiting tip. It is
    // cleared through endDraw() on a reply, a failure, a timeout or an expired session.
    isShaking_ = true;
    // If draw 1 times out and draw 2 starts, a late answer to draw 1 carries 1 against a current
    // 2: its shake is counted but its result is not shown. If no new draw has begun, the late
    // answer still matches and is shown.
    const std::uint64_t drawNumber = ++drawNumber_;
    const auto weak = std::weak_ptr<MainHongbaoViewController>(selfAs(this));
    if (drawWatchdog_) {
        drawWatchdog_->invalidate();
    }
    // Waits as long as the client's own request timeout, and frees the page if neither callback
    // has come by then.
    drawWatchdog_ = os::Timer::scheduled(
        HttpConnctionManager::sharedInstance().timeoutInterval(), false, [weak, drawNumber](os::Timer&) {
            if (const auto page = weak.lock()) {
                LOG_WARN("no answer to the draw in time; the next shake draws again");
                page->endDraw(drawNumber);
            }
        });
    HttpConnctionManager::sharedInstance().getWningInfo_UserId_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(), LoginUserUtil::userId(),
        [weak, drawNumber](const nlohmann::json& reply) {
            const auto page = weak.lock();
            if (!page) {
                // The server spent the shake whether anyone still looks or not.
                if (isReplySuccess(reply)) {
                    ActivityDataModal::sharedInstance().YaoyiCi();
                }
                return;
            }
            page->takeDrawReply(drawNumber, reply);
        },
        [weak, drawNumber](const ApiOperationPtr&, const ApiError& error) {
            const auto page = weak.lock();
            // An old draw's failure must not end the newer draw or show its error over it.
            if (!page || drawNumber != page->drawNumber_) {
                return;
            }
            LOG_WARN("the draw failed: {}", error.message);
            page->showTip(kDrawFailed);
            page->endDraw(drawNumber);
        });
}

void MainHongbaoViewController::takeDrawReply(std::uint64_t drawNumber, const nlohmann::json& reply) {
    const bool good = isReplySuccess(reply);
    // Counted before the number is compared, because the server has spent the shake even when the
    // draw was abandoned here.
    if (good) {
        ActivityDataModal::sharedInstance().YaoyiCi();
    }
    if (drawNumber != drawNumber_) {
        LOG_INFO("the answer of an abandoned draw is not shown");
        return;
    }
    endDraw(drawNumber);
    if (!good) {
        showTip(replyRefusalText(reply));
        return;
    }
    // Read after YaoyiCi(), so that it reflects the shake just used.
    nLotteryNum_ = ActivityDataModal::sharedInstance().getHongbaoNum();
    bGetResult_ = true;
    nWinPrice_ = os::defaults::integerOf(reply.value("wining_price", nlohmann::json()));
    nWinType_ = os::defaults::integerOf(reply.value("type", nlohmann::json()));
    // If the answer came first, the result waits for gestureOver(); if the gesture ended first, it
    // is shown here.
    if (bMotionFinish_) {
        ShowYaohongbaoResult();
    }
}

void MainHongbaoViewController::endDraw(std::uint64_t drawNumber) {
    // An old timer or callback cannot release a newer draw or stop its watchdog. A second call
    // with the current number is harmless, as the timer is already gone.
    if (drawNumber != drawNumber_) {
        return;
    }
    isShaking_ = false;
    if (drawWatchdog_) {
        drawWatchdog_->invalidate();
        drawWatchdog_.reset();
    }
}

void MainHongbaoViewController::motionEnded(ui::MotionType) {
    gestureOver();
}

void MainHongbaoViewController::motionCancelled(ui::MotionType) {
    // The draw went out when the gesture began; its result must not wait for an end that never comes.
    gestureOver();
}

void MainHongbaoViewController::gestureOver() {
    if (!yaoHongbao_ || viewHongbao_ != yaoHongbao_) {
        return;
    }
    // Recorded even without an answer, so that takeDrawReply() can show the result as soon as it
    // arrives.
    bMotionFinish_ = true;
    if (bGetResult_) {
        ShowYaohongbaoResult();
    }
}

void MainHongbaoViewController::ShowYaohongbaoResult() {
    // Shown once: a later gesture must not bring the same result back.
    bGetResult_ = false;
    // Read again at display time: a late answer to an older draw may have used up another shake
    // since this result arrived.
    const std::int64_t shakesLeft = ActivityDataModal::sharedInstance().getHongbaoNum();
    // The price alone decides between win and miss; the type is only passed on to the win view.
    if (nWinPrice_ != 0) {
        m_rightBtn->setHidden(false);
        if (!resultViewSuc_) {
            resultViewSuc_ = ui::make<YaoyiyaoSucView>(contentFrame());
            resultViewSuc_->delegate = std::weak_ptr<YaoyiyaoSucViewDelegate>(selfAs(this));
            setTitle(kTitle);
        }
        resultViewSuc_->setResultSuc_winPrice_Type(shakesLeft, nWinPrice_, nWinType_);
        showContent(resultViewSuc_);
        return;
    }
    if (!resultViewFailed_) {
        resultViewFailed_ = ui::make<YaoyiyaoResultVIew>(contentFrame());
        resultViewFailed_->delegate = std::weak_ptr<YaoyiyaoResulDelegate>(selfAs(this));
        setTitle(kTitle);
    }
    resultViewFailed_->setResultFail(shakesLeft);
    showContent(resultViewFailed_);
}

// ---- The content views' delegates ----

void MainHongbaoViewController::CheckPhoneNumOk() {
    // Marked first, because showCheckedContent() then chooses the content afresh from the stored
    // settings.
    CampaignPhoneChecks::markChecked();
    showCheckedContent();
}

void MainHongbaoViewController::showCheckedContent() {
    if (viewHongbao_) {
        // Must precede viewHongbao(), which overwrites viewHongbao_; afterwards the old view could
        // no longer be reached through it and would stay on screen. Running the function twice
        // still leaves one content view.
        viewHongbao_->removeFromSuperview();
    }
    view()->addSubview(viewHongbao());
}

void MainHongbaoViewController::CloseResult() {
    m_rightBtn->setHidden(true);
    // Ensures that yaoHongbao_ exists before it is passed on below, and refreshes its lottery time
    // before it returns to the screen.
    makeShakeView()->RefreshLotteryTime();
    showContent(yaoHongbao_);
}

std::string MainHongbaoViewController::pageBase() {
    return serverBaseUrl(ServerRole::TerminalGateway) + kPageBasePath;
}

void MainHongbaoViewController::ShowDetail() {
    // Outside a navigation stack the tap does nothing. For user id 7 the address ends in
    // "/redbag?userId=7".
    if (navigationController()) {
        navigationController()->pushViewController(
            ActivityDetailViewController::initWithURL_shared(
                pageBase() + "/redbag?userId=" + LoginUserUtil::userId(), false),
            true);
    }
}

void MainHongbaoViewController::ShowMyHongbao() {
    if (navigationController()) {
        navigationController()->pushViewController(
            ActivityDetailViewController::initWithURL_shared(
                pageBase() + "/redbagList?userId=" + LoginUserUtil::userId(), true),
            true);
    }
}

}  // namespace lumesca
