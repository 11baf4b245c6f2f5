/*
 * Turns the page into a picture for WeChat moments, claims the reward for it, and moves the phone
 * check clear of the keyboard. A share runs from shareClicked through screenImage to WeChat; the
 * answer comes back to onResp, which reports a sent share through shareToClass and shows the
 * outcome as a tip. momentsShareOut_ ties the answer to the request. The keyboard notices share
 * isUp_ and the first measured keyboard height, so raising and lowering work from the same figure.
 */
#include "campaigns/MainHongbaoViewController.h"

#include <utility>

#include "campaigns/CampaignShare.h"
#include "campaigns/CheckPhoneNumView.h"
#include "city/CityShareAlerts.h"
#include "foundation/Log.h"
#include "platform/img/Transforms.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

// ---- Sharing ----

ui::ImagePtr MainHongbaoViewController::screenImage() {
    const auto& screen = ui::Screen::main();
    const img::Bitmap page = ui::render(*view());
    // The whole view is rendered first and then cut from its top left corner. A 320 by 600 view on
    // a 320 by 568 screen with a bar 64 high gives a picture of 320 by 504. A view without area
    // gives null.
    const int width = std::min(page.width(), static_cast<int>(screen.width()));
    const int height = std::min(page.height(), static_cast<int>(screen.height() - kNavigationBarHeight));
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    return ui::Image::withBitmap(
        std::make_shared<const img::Bitmap>(img::cropped(page, 0, 0, width, height)));
}

void MainHongbaoViewController::shareClicked() {
    const auto receiver = std::static_pointer_cast<sdk::WeChatDelegate>(selfAs(this));
    if (!CampaignShare::sendToMoments(screenImage(), receiver)) {
        momentsShareOut_ = false;
        showTip(CampaignShare::kWeChatNotSent);
        return;
    }
    momentsShareOut_ = true;
}

// Other kinds of answer leave the pending share untouched. A message answer uses it up whatever
// its error code, so a second answer cannot claim the reward again, and a cancelled share ends
// here without a tip.
void MainHongbaoViewController::onResp(const sdk::WeChatResponse& response) {
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage) {
        return;
    }
    // Only this page's own share, answered as sent, is reported for the reward.
    const bool ours = std::exchange(momentsShareOut_, false);
    if (!ours) {
        LOG_INFO("a WeChat answer to a share this page did not send is ignored");
        return;
    }
    if (response.errCode == sdk::kWeChatSuccess) {
        shareToClass(CampaignShare::kMomentsClassId);
    }
}

void MainHongbaoViewController::onReq(const sdk::WeChatRequest& request) {
    CityShareAlerts::showWeChatRequest(request, {});
}

void MainHongbaoViewController::shareToClass(const std::string& classId) {
    // The report may arrive after the page has closed, so the callback holds it weakly and then
    // drops the tip.
    CampaignShare::reportToClass(classId, [weak = std::weak_ptr<MainHongbaoViewController>(selfAs(this))](
                                              const CampaignShare::Report& report) {
        const auto page = weak.lock();
        if (!page) {
            return;
        }
        using Outcome = CampaignShare::Report::Outcome;
        switch (report.outcome) {
            case Outcome::Rewarded:
                page->showTip(kShareRewarded);
                break;
            case Outcome::Shared:
                page->showTip(kShared);
                break;
            case Outcome::Refused:
                page->showTip(report.refusal);
                break;
            case Outcome::Failed:
                page->showTip(kShareFailed);
                break;
        }
    });
}

// ---- Keyboard, for the phone check ----

void MainHongbaoViewController::getKeyboardInfo(const os::Notification& notification) {
    // The first notice carrying both keys fixes the height and duration for the page's lifetime;
    // an incomplete one stores nothing, so the next is tried.
    if (keyboardHeight_) {
        return;
    }
    const auto frame = notification.userInfo.find(ui::kKeyboardFrameEndKey);
    const auto duration = notification.userInfo.find(ui::kKeyboardAnimationDurationKey);
    if (frame == notification.userInfo.end() || duration == notification.userInfo.end()) {
        return;
    }
    keyboardHeight_ = frame->value("height", 0.0);
    keyboardDuration_ = duration->is_number() ? duration->get<double>() : 0.0;
}

void MainHongbaoViewController::keyboardWillShow(const os::Notification& notification) {
    getKeyboardInfo(notification);
    // A repeated show notice must not raise the content twice.
    if (!isUp_) {
        changeViewOrigin(true);
    }
}

void MainHongbaoViewController::keyboardWillHide(const os::Notification& notification) {
    getKeyboardInfo(notification);
    // Only a raised content comes down, so a stray notice cannot push it below its place.
    if (isUp_) {
        changeViewOrigin(false);
    }
}

void MainHongbaoViewController::changeViewOrigin(bool up) {
    // The state is recorded even when nothing moves, which keeps show and hide notices paired.
    isUp_ = up;
    if (!chekPhoneNum_ || !keyboardHeight_ || !viewHongbao_ ||
        chekPhoneNum_->inputHeight() >= *keyboardHeight_) {
        return;
    }
    // With a keyboard of 250 and an input height of 180 the content moves by 70; an input height
    // of 250 or more has already returned above.
    const double shift = *keyboardHeight_ - chekPhoneNum_->inputHeight();
    const auto content = viewHongbao_;
    ui::View::animate(keyboardDuration_, [content, shift, up] {
        auto frame = content->frame();
        frame.origin.y += up ? -shift : shift;
        content->setFrame(frame);
    });
}

}  // namespace lumesca
