/*
 * Fills the teacher's home tab with its entry grid and routes each tap to a screen. init takes the
 * account's entries and subscribes to new-message notifications, and buildGridArea later turns the
 * entries into grid items in the same order. A tap comes back as a row number, which is looked up
 * in arrItems_ and handled by one of two paths, for limited and for full accounts. The home-school
 * dot is held in homeSchoolHasNewMsg_, so it can be set before or after the grid exists.
 */
#include "frame/MainViewController.h"

#include "appcentre/AppCentreScreenEntry.h"
#include "city/CityScreenEntry.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/NewMsgModel.h"
#include "frame/MainViewControllerItems.h"
#include "frame/MainViewControllerRoutes.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Screen.h"
#include "screens/CollectionItem.h"
#include "screens/MainCollectionManager.h"
#include "screens/ScreenRoutes.h"

namespace lumesca {

// The tab root creates this screen by the string "MainViewController", so renaming the class means
// changing that string too.
LUMESCA_REGISTER_CLASS(MainViewController)

namespace {

using Items = MainViewControllerItems;

constexpr const char* kTeacherTabCityChannelClass = "LocalMainViewController";

// These two titles open through the app centre for both kinds of account, so both tap paths ask
// here.
bool teacherTabOpensApp(const std::string& title) {
    return title == Items::kSyncClassTitle || title == Items::kFeaturedAppTitle;
}

}  // namespace

void MainViewController::init() {
    MainViewControllerBase::init();
    // One account snapshot supplies both the entries and the limited flag, so the grid shown and
    // the way its taps are handled agree.
    const auto account = Items::Account::current();
    limitedAccount_ = account.limited;
    arrItems_ = Items::itemsFor(account);
    observeNotification(kNewMsgNotification, [this](const os::Notification& note) { updateNewMsg(note); });
}

// The data source and delegate are set before reloadData, because the view gets its items through
// emotionManagerForView.
void MainViewController::buildGridArea(ui::View& page, double top) {
    collectionViewManager_ = std::make_shared<MainCollectionManager>();
    collectionViewManager_->emotionName = kEmotionName;
    // Items are added in the order of arrItems_ with none skipped. didSelecteEmotion_atIndexPath
    // depends on this to find the entry by row.
    for (const auto& entry : arrItems_) {
        auto item = std::make_shared<CollectionItem>();
        item->iconName = stringForKey(entry, Items::kIcon);
        item->itemTitle = stringForKey(entry, Items::kTitle);
        // Picks up a dot that was reported before the grid was built. Other entries start without
        // one.
        item->bHasNewMsg = homeSchoolHasNewMsg_ && item->itemTitle == Items::kHomeSchoolTitle;
        collectionViewManager_->emotions.push_back(std::move(item));
    }
    collectionView_ = ui::make<MainCollectionView>(ui::Rect{0, top, ui::Screen::main().width(), kGridHeight});
    collectionView_->setBackgroundColor(ui::Color::white());
    collectionView_->setType("0");
    collectionView_->setDataSource(std::weak_ptr<MainCollectionViewDataSource>(selfAs(this)));
    collectionView_->setDelegate(std::weak_ptr<MainCollectionViewDelegate>(selfAs(this)));
    page.addSubview(collectionView_);
    collectionView_->reloadData();
}

// With the grid placed at 200 and its height of 146 this gives 346. It is 0 until buildGridArea
// has run.
double MainViewController::gridAreaBottom() const {
    return collectionView_ ? collectionView_->frame().maxY() : 0;
}

std::shared_ptr<MainCollectionManager> MainViewController::emotionManagerForView(MainCollectionView&) {
    return collectionViewManager_;
}

void MainViewController::didSelecteEmotion_atIndexPath(const std::shared_ptr<CollectionItem>&,
                                                       const ui::IndexPath& indexPath) {
    // The row is checked against arrItems_ before it is used as an index: with ten entries, rows 0
    // to 9 pass and row 10 is ignored.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= arrItems_.size()) {
        return;
    }
    const auto& entry = arrItems_[static_cast<std::size_t>(indexPath.row)];
    if (limitedAccount_) {
        openLimitedEntry(entry);
    } else {
        openEntry(entry);
    }
}

// Goes by title alone. The prize centre and the two app-centre titles still open, and the rest
// lead to the tip about the limited account.
void MainViewController::openLimitedEntry(const nlohmann::json& entry) {
    const std::string title = stringForKey(entry, Items::kTitle);
    if (title == Items::kPrizeCenterTitle) {
        MainViewControllerRoutes::openPrizeCenter(*this);
    } else if (teacherTabOpensApp(title)) {
        openAppCentreAppTitled(*this, title);
    } else {
        MainViewControllerRoutes::showLimitedAccountTip(*this);
    }
}

// The checks run in order of priority. An entry without a subclass does nothing, a param leads to
// a web page or the prize centre, then come the app-centre titles, and only what is left is pushed
// by class name.
void MainViewController::openEntry(const nlohmann::json& entry) {
    const std::string subclass = stringForKey(entry, Items::kSubclass);
    if (subclass.empty()) {
        return;
    }
    const std::string title = stringForKey(entry, Items::kTitle);
    const std::string param = stringForKey(entry, Items::kParam);
    // A param decides the route even for an app-centre title, and subclass is then not used as a
    // screen name.
    if (!param.empty()) {
        if (title == Items::kPrizeCenterTitle) {
            MainViewControllerRoutes::openPrizeCenter(*this);
        } else {
            ScreenRoutes::openCustomWebPage(*this, param);
        }
        return;
    }
    if (teacherTabOpensApp(title)) {
        openAppCentreAppTitled(*this, title);
        return;
    }
    // The callback adjusts the new screen only when it is the city channel opened under that exact
    // class name. Other screens are pushed unchanged.
    ScreenRoutes::pushClass(*this, subclass, [&subclass](ui::ViewController& screen) {
        if (auto city = dynamic_cast<CityScreenEntry*>(&screen);
            city && subclass == kTeacherTabCityChannelClass) {
            city->setIsParent(false);
        }
    });
}

// The stored payload is read but not removed, so a further tap opens the same news again.
void MainViewController::infoTouched() {
    const auto payload = os::UserDefaults::standard()->dictionaryForKey(kNewConsultKey);
    if (!payload) {
        return;
    }
    MainViewControllerRoutes::openWebPage(*this, stringForKey(*payload, "url"), false, kNewConsultTitle);
}

void MainViewController::updateNewMsg(const os::Notification& notification) {
    // The per-class map is passed in and kept between notifications, so news about one class does
    // not wipe out what is known of the others. An empty result means the dot stays as it is.
    const auto dot = Items::homeSchoolDot(notification.userInfo, homeSchoolUnseenByClass_);
    if (!dot) {
        return;
    }
    // Kept for a grid that is not built yet: the first poll may answer before the tab is shown.
    homeSchoolHasNewMsg_ = *dot;
    // buildGridArea creates the manager and the collection view together, so this check also
    // covers the view reloaded below.
    if (!collectionViewManager_) {
        return;
    }
    // Stops at the first home-school item. If the account's grid has none, nothing is reloaded.
    for (const auto& item : collectionViewManager_->emotions) {
        if (item && item->itemTitle == Items::kHomeSchoolTitle) {
            item->bHasNewMsg = homeSchoolHasNewMsg_;
            collectionView_->reloadData();
            return;
        }
    }
}

}  // namespace lumesca
