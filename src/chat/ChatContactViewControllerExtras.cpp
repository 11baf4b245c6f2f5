// The message-centre tab's features that no control starts: the new-chat sheet, the advertisement
// carousel and the lottery's floating icon.

#include "campaigns/ActivityDataModal.h"
#include "campaigns/SharedWebViewController.h"
#include "chat/ChatAdsCarousel.h"
#include "chat/ChatContactViewController.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "screens/ScreenRoutes.h"

namespace lumesca {
namespace {

constexpr double kLotteryCloseIconWidth = 20;
constexpr const char* kLotteryScreen = "MainHongbaoViewController";
constexpr const char* kLotteryAction = "activity";

}  // namespace

void ChatContactViewController::createNewChat() {
    auto sheet = ui::make<ui::ActionSheet>(kNewChatTitle, std::string("取消"), std::nullopt,
                                           std::vector<std::string>{"添加好友", "发起群聊"});
    sheet->showInView(view());
}

// Each advertisement adds one entry to urls and one to m_arrAds, so the index the carousel reports
// on a tap is also the index in m_arrAds; skipping an entry in one list would open the wrong page.
// A reply without a "data" array clears the old advertisements and installs a carousel without
// pictures.
void ChatContactViewController::parseGetRollAdsData(const nlohmann::json& reply) {
    m_arrAds.clear();
    std::vector<std::string> urls;
    // On a JSON value that is not an object, find() returns end(), so the lookup can stand ahead
    // of the is_object() test.
    if (const auto data = reply.find("data"); reply.is_object() && data != reply.end() && data->is_array()) {
        for (const auto& item : *data) {
            auto ad = std::make_shared<RollAdsDataDTO>();
            ad->encodeFromDictionary(item);
            urls.push_back(ad->adsUrl);
            m_arrAds.push_back(std::move(ad));
        }
    }
    const double width = ui::Screen::main().width();
    adsCarousel_ = ui::make<ChatAdsCarousel>(ui::Rect{0, 0, width, width * ChatAdsCarousel::kHeightPerWidth});
    // The screen owns the carousel, so the handler refers back to it weakly to avoid an ownership
    // cycle.
    adsCarousel_->setTapHandler([weak = std::weak_ptr<ChatContactViewController>(selfAs(this))](int index) {
        if (const auto screen = weak.lock()) {
            screen->adTapped(index);
        }
    });
    adsCarousel_->setPictureUrls(std::move(urls));
    tableView()->setTableHeaderView(adsCarousel_);
}

int ChatContactViewController::curPage() const { return adsCarousel_ ? adsCarousel_->curPage() : 0; }

void ChatContactViewController::adTapped(int index) {
    // The guest check comes first, so a visitor gets the notice whatever was tapped. The sign of
    // the index is tested before the cast, which would turn a negative number into a huge one.
    if (refusesGuest() || index < 0 || static_cast<std::size_t>(index) >= m_arrAds.size()) {
        return;
    }
    const auto& ad = m_arrAds[static_cast<std::size_t>(index)];
    if (ad->adsAction == kLotteryAction) {
        ScreenRoutes::pushClass(*this, kLotteryScreen);
        return;
    }
    auto page = SharedWebViewController::initWithInfo(ad);
    // With this screen as its delegate, the page can report a request for a new window, which
    // arrives in onOpenNewWindow().
    page->webDelegate = std::static_pointer_cast<WebViewViewControllerDelegate>(selfAs(this));
    page->setTitle(ad->adsTitle);
    ScreenRoutes::push(*this, page);
}

// Members, while the lottery is on: today, or on another hour of one of its days.
bool ChatContactViewController::lotteryIsOpen() {
    // The state comes from ActivityDataModal, not from this class's isActivity(), which works on
    // stored dates and has its own result codes.
    const auto status = ActivityDataModal::sharedInstance().isActivity();
    const bool running = status == ActivityDataModal::kRunning || status == ActivityDataModal::kTodayNotBegun ||
                         status == ActivityDataModal::kTodayOver;
    return running && !LoginUserUtil::isVisitor() && !LoginUserUtil::isRegister();
}

// Can be called repeatedly: one icon is kept and reused while the lottery is open. Once it is not,
// the icon leaves the view and is released, and a later opening builds a new one.
void ChatContactViewController::CheckActivity() {
    if (!lotteryIsOpen()) {
        if (floatView_) {
            floatView_->removeFromSuperview();
            floatView_.reset();
        }
        return;
    }
    if (!floatView_) {
        const ui::Rect screen = ui::Screen::main().bounds();
        // Places the icon at the right edge, centred vertically: on a 320 by 568 screen its origin
        // is x = 320 - 83.5 = 236.5 and y = (568 - 84) / 2 = 242.
        floatView_ = FloatView::initWithFrame_withImgName_withIconWidth_withIconImg(
            {screen.width() - kLotteryWidth, (screen.height() - kLotteryHeight) / 2, kLotteryWidth, kLotteryHeight},
            kLotteryImage, kLotteryCloseIconWidth, kLotteryCloseImage);
        floatView_->delegate = std::static_pointer_cast<FloatViewDelegate>(selfAs(this));
    }
    view()->addSubview(floatView_);
}

void ChatContactViewController::viewClicked() { openLottery(); }

void ChatContactViewController::onOpenNewWindow() { openLottery(); }

void ChatContactViewController::openLottery() {
    // Checked again at the tap, because the icon stays up until the next CheckActivity() and the
    // lottery may have closed since it was shown.
    if (lotteryIsOpen()) {
        ScreenRoutes::pushClass(*this, kLotteryScreen);
    }
}

}  // namespace lumesca
