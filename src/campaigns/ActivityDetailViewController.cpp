/*
 * Shows a web page under the navigation bar and turns marked links and the share controls into
 * further pages or shares. viewDidLoad builds the views and loads the address given to
 * initWithURL_shared; shouldStartLoad then lets a request through, pushes its target as a new page
 * or calls Share. The class share runs through Share, shareToClass and report. The moments share
 * runs through shareClicked, onResp and report, with momentsShareOut_ carrying the state between
 * the first two. Callbacks hold the page weakly, so an answer that comes after the page is gone
 * shows nothing.
 */
#include "campaigns/ActivityDetailViewController.h"

#include <cctype>
#include <utility>

#include "campaigns/CampaignShare.h"
#include "city/CityShareAlerts.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/WebViewImage.h"
#include "foundation/sqliteADO.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {
namespace {

constexpr const char* kActivityDetailBarColor = "#e64437";
constexpr double kActivityDetailBandHeight = 100;

// Only the web's own schemes may be opened from a marked link: anything else (a file, a script, another
// app's scheme) would run with the page's trust.
bool activityDetailIsWebAddress(const std::string& address) {
    const auto lower = [](std::string text) {
        for (char& c : text) {
            // std::tolower is undefined for negative values, so a char above 127 has to become
            // unsigned first.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    const std::string head = lower(address.substr(0, 8));
    return head.starts_with("http://") || head.starts_with("https://");
}

}  // namespace

// The address must be stored before viewDidLoad runs, because that is where it is loaded. The
// groups are read from the database once, here, so the class choice works on the list as it stood
// when the page was made.
std::shared_ptr<ActivityDetailViewController> ActivityDetailViewController::initWithURL_shared(
    const std::string& address, bool shareable) {
    auto page = ui::make<ActivityDetailViewController>();
    page->address_ = address;
    page->shareable_ = shareable;
    page->arrGroup_ = sqliteADO::queryAllGroupFromDB();
    return page;
}

void ActivityDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navigationBG->setBackgroundColor(ui::Color::hex(kActivityDetailBarColor));
    setTitle(kTitle);
    const auto& screen = ui::Screen::main();
    const double width = screen.width();
    buildBand();

    // The button has to be made before the web view, whose height is worked out from the button's
    // top edge. That edge is at the screen's full height, so with a screen of 667 and a bar of 64
    // the web view gets 603 and ends at the bottom of the screen.
    btnShare_ = ui::make<ui::Button>(ui::Rect{width / 2 - 100, screen.height(), 200, 40});
    btnShare_->setImage(ui::Image::named("shareicon@2x"));
    btnShare_->setTitle(std::string(kShareButtonTitle));
    btnShare_->setTitleColor(ui::Color::gray());
    btnShare_->titleLabel()->setFont(ui::Font::system(16));
    // The page owns the button and the button owns this action, so capturing the page strongly
    // would make a cycle that keeps both alive.
    btnShare_->addAction(ui::ControlEvent::TouchUpInside,
                         [weak = std::weak_ptr<ActivityDetailViewController>(selfAs(this))](ui::Control&) {
                             if (const auto page = weak.lock()) {
                                 page->Share();
                             }
                         });
    view()->addSubview(btnShare_);

    viewDetail_ = ui::make<ui::WebView>(
        ui::Rect{0, kNavigationBarHeight, width, btnShare_->frame().y() - kNavigationBarHeight});
    viewDetail_->scrollView()->setBounces(false);
    viewDetail_->scrollView()->setShowsHorizontalScrollIndicator(false);
    viewDetail_->scrollView()->setScrollEnabled(true);
    // The delegate is set before loadRequest, so shouldStartLoad is already in place when the
    // first load begins.
    viewDetail_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs(this)));
    view()->addSubview(viewDetail_);
    viewDetail_->loadRequest({address_});

    if (shareable_) {
        m_rightBtn->setTitle(std::string("分享"));
        // A titled button: the base's picture would show under its word.
        m_rightBtn->setBackgroundImage(nullptr);
        m_rightBtn->setImage(ui::Image::named("wx_share@2x"));
        m_rightBtn->setAccessibilityLabel("分享");
        m_rightBtn->setFrame({width - 80, 27, 70, 30});
        m_rightBtn->titleLabel()->setFont(ui::Font::system(17));
        m_rightBtn->setHidden(false);
    }
}

// Called before the web view is added, and starts at the same top edge, so the web view is laid
// over the band.
void ActivityDetailViewController::buildBand() {
    const double width = ui::Screen::main().width();
    auto band = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kActivityDetailBandHeight});
    band->setBackgroundColor(ui::Color::hex("#e15151"));
    auto avatar = ui::make<ClassIconImageView>(ui::Rect{width / 2 - 32.5, 20, 65, 65});
    // The default picture travels with this call, so a user without a head address gets neither
    // picture here.
    if (const auto head = LoginUserUtil::headUrl()) {
        avatar->setNewImage_WithSpeWith_withDefaultImg(*head, 2, std::string("avatar_default@2x"));
    }
    band->addSubview(avatar);
    auto prizes = ui::make<ui::Button>(ui::Rect{width - 120, avatar->frame().maxY() + 20, 120, 20});
    prizes->setTitle(std::string("我摇到的红包"));
    prizes->setTitleColor(ui::Color::rgb(255, 255, 0));
    prizes->titleLabel()->setFont(ui::Font::system(16));
    band->addSubview(prizes);
    auto name =
        ui::make<ui::Label>(ui::Rect{120, prizes->frame().y(), width - 240, prizes->frame().height()});
    name->setText(LoginUserUtil::nameOfCurrentLoginer().value_or(""));
    name->setTextColor(ui::Color::white());
    name->setFont(ui::Font::system(16));
    name->setTextAlignment(ui::TextAlignment::Center);
    band->addSubview(name);
    view()->addSubview(band);
    // The height is dropped after the children have been placed, since the positions of the button
    // and the name are derived from the avatar's frame and not from the band's.
    auto collapsed = band->frame();
    collapsed.size.height = 0;
    band->setFrame(collapsed);
}

bool ActivityDetailViewController::shouldStartLoad(ui::WebView&, const ui::URLRequest& request,
                                                   ui::WebNavigationType) {
    LOG_INFO("campaign page load: {}", request.url);
    const auto marker = request.url.find(kLinkMarker);
    if (marker == std::string::npos) {
        return true;
    }
    const std::string target = request.url.substr(marker + std::string_view(kLinkMarker).size());
    if (target.empty()) {
        Share();
        return false;
    }
    if (!activityDetailIsWebAddress(target)) {
        LOG_WARN("a campaign link to a non-web address is not opened");
        return false;
    }
    // The target becomes a page of its own, always shareable, whatever this page is. Without a
    // navigation controller nothing opens, and the load is still refused so that the web view
    // never follows the marked link itself.
    if (navigationController()) {
        navigationController()->pushViewController(initWithURL_shared(target, true), true);
    }
    return false;
}

void ActivityDetailViewController::Share() {
    CampaignShare::chooseClass(
        arrGroup_, view(),
        [weak = std::weak_ptr<ActivityDetailViewController>(selfAs(this))](const std::string& groupId) {
            if (const auto page = weak.lock()) {
                page->shareToClass(groupId);
            }
        });
}

void ActivityDetailViewController::shareToClass(const std::string& groupId) {
    report(CampaignShare::classIdOfGroup(groupId));
}

// Both kinds of share end here. The reward is granted inside reportToClass before this callback
// runs, so it counts even when the page is already gone and no message can be shown.
void ActivityDetailViewController::report(const std::string& classId) {
    CampaignShare::reportToClass(classId, [weak = std::weak_ptr<ActivityDetailViewController>(selfAs(this))](
                                              const CampaignShare::Report& outcome) {
        const auto page = weak.lock();
        if (!page) {
            return;
        }
        using Outcome = CampaignShare::Report::Outcome;
        switch (outcome.outcome) {
            // Whether the share earned the extra shake or not, the user reads the same success
            // text.
            case Outcome::Rewarded:
            case Outcome::Shared:
                page->handleError(kShared);
                break;
            case Outcome::Refused:
                page->handleError(outcome.refusal);
                break;
            case Outcome::Failed:
                page->handleError(kShareFailed);
                break;
        }
    });
}

void ActivityDetailViewController::settingBtnClicked() {
    // Checked here as well as in viewDidLoad, so a page that is not shareable ignores the button
    // even if the base class shows it.
    if (shareable_) {
        shareClicked();
    }
}

void ActivityDetailViewController::shareClicked() {
    const auto picture = viewDetail_ ? WebViewImage::imageScreen(*viewDetail_) : nullptr;
    if (!CampaignShare::sendToMoments(picture, std::static_pointer_cast<sdk::WeChatDelegate>(selfAs(this)))) {
        // A failed send also drops the wait for an earlier share, so a late answer to that one is
        // no longer reported.
        momentsShareOut_ = false;
        handleError(CampaignShare::kWeChatNotSent);
        return;
    }
    momentsShareOut_ = true;
}

void ActivityDetailViewController::onResp(const sdk::WeChatResponse& response) {
    if (response.kind != sdk::WeChatResponse::Kind::SendMessage) {
        return;
    }
    // Only this page's own share, answered as sent, is reported for the reward.
    if (std::exchange(momentsShareOut_, false) && response.errCode == sdk::kWeChatSuccess) {
        report(CampaignShare::kMomentsClassId);
    }
}

void ActivityDetailViewController::onReq(const sdk::WeChatRequest& request) {
    CityShareAlerts::showWeChatRequest(request, {});
}

}  // namespace lumesca
