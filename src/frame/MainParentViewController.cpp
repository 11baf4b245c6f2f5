/*
 * Keeps a home page and its grid in step with one selected child. init loads the children,
 * createChildInfoView builds the bar, grid and avatars, and changeChildInfo then fills the grid; a
 * tap on another avatar moves nChildIndex_ and runs changeChildInfo again. arrChildren_ and
 * childIconList_ are parallel lists, so an avatar's position is also its child's position. Grid
 * taps come back through didSelecteEmotion_atIndexPath and are told apart by the entry's title and
 * isApp flag. Changed names and photos are written to the record in memory, to the screen and to
 * the local database.
 */
#include "frame/MainParentViewController.h"

#include <algorithm>

#include "appcentre/AppCentreScreenEntry.h"
#include "city/CityScreenEntry.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserChildrenInfoDTO.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "frame/MainParentViewControllerItems.h"
#include "frame/MainParentViewControllerPhotoChange.h"
#include "frame/MainViewControllerItems.h"
#include "frame/MainViewControllerRoutes.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/CollectionItem.h"
#include "screens/MainCollectionManager.h"
#include "screens/MainViewControllerLinks.h"
#include "screens/ScreenRoutes.h"
#include "widgets/HeadIcon.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(MainParentViewController)

namespace {

using Items = MainViewControllerItems;
using ParentItems = MainParentViewControllerItems;

ui::Color parentTabLineGrey() {
    return ui::Color::rgb(220, 220, 220);
}

std::string parentTabChildLine(const LoginUserChildrenInfoDTO& child) {
    return child.childrenName + " " + child.schoolName + " " + child.className;
}

}  // namespace

void MainParentViewController::init() {
    MainViewControllerBase::init();
    // Read once: grid taps later branch on this stored flag and do not ask LoginUserUtil again.
    limitedAccount_ = LoginUserUtil::isVisitor() || LoginUserUtil::isRegister();
    arrChildren_ = sqliteADO::queryUserChildrenInfo(GlobalData::getDisk(KEY_REMOTEID));
    // Null records go before any avatar is made: later loops dereference each child unchecked, and
    // avatars are paired with children by index.
    std::erase(arrChildren_, nullptr);
    observeNotification(kUpdateChildNameNotification,
                        [this](const os::Notification& note) { UpdateChildName(note); });
    // The JSON is wrapped in a Notification only to fit the handler's signature;
    // updateUserImageMethod ignores it and reads the URL from UserDefaults.
    followOwner(kUpdateUseImageNotification, nullptr, [this](const nlohmann::json& changed) {
        updateUserImageMethod({.name = kUpdateUseImageNotification, .userInfo = changed});
    });
}

// The bounds check also covers an empty list: nChildIndex_ is then 0, 0 < 0 is false, and the
// result is null.
std::shared_ptr<LoginUserChildrenInfoDTO> MainParentViewController::selectedChild() const {
    return nChildIndex_ < arrChildren_.size() ? arrChildren_[nChildIndex_] : nullptr;
}

// ---- The child bar and the grid ----

void MainParentViewController::buildGridArea(ui::View& page, double top) {
    createChildInfoView(page, top);
}

// Expects childIconList_ to be empty, since avatars are appended and must line up with
// arrChildren_. The grid has to exist before the closing changeChildInfo call, which reloads it.
void MainParentViewController::createChildInfoView(ui::View& page, double top) {
    const double width = ui::Screen::main().width();
    // With top at 200 the grid starts at 240 below a bar, or at 200 when there are no children.
    double gridTop = top;
    // A parent without children has no bar: the grid comes right below the carousel.
    if (!arrChildren_.empty()) {
        auto bar = ui::make<ui::View>(ui::Rect{0, top, width, kChildBarHeight});
        bar->setTag(kChildBarTag);
        bar->setBackgroundColor(ui::Color::white());
        auto line = ui::make<ui::View>(ui::Rect{0, kChildBarHeight - 1, width, 1});
        line->setBackgroundColor(parentTabLineGrey());
        bar->addSubview(line);
        // The label takes the lower half of the bar, y 20 to 40. Avatars are 30 high and centred
        // on the bar's top edge, so they reach down only to y 15 and stay clear of the text.
        childNameLabel_ = ui::make<ui::Label>(ui::Rect{25, kChildBarHeight - 20, width - 50, 20});
        childNameLabel_->setFont(ui::Font::system(11));
        childNameLabel_->setTextColor(ui::Color::gray());
        childNameLabel_->setTextAlignment(ui::TextAlignment::Left);
        bar->addSubview(childNameLabel_);
        page.addSubview(bar);
        gridTop = bar->frame().maxY();
    }

    // kGridHeight is just a starting height; the view sizes itself to its entries on reload.
    collectionView_ = ui::make<MainCollectionView>(ui::Rect{0, gridTop, width, kGridHeight});
    collectionView_->setBackgroundColor(ui::Color::white());
    collectionView_->setType("0");
    // Data source and delegate are weak because this controller owns the view; strong pointers
    // would form a cycle.
    collectionView_->setDataSource(std::weak_ptr<MainCollectionViewDataSource>(selfAs(this)));
    collectionView_->setDelegate(std::weak_ptr<MainCollectionViewDelegate>(selfAs(this)));
    page.addSubview(collectionView_);

    // Avatars join the page after the bar and grid, so they are drawn on top of both. The first
    // three centres lie at x 45, 95 and 145.
    for (std::size_t i = 0; i < arrChildren_.size(); ++i) {
        auto avatar = makeAvatar(*arrChildren_[i]);
        // The avatars straddle the bar's top edge.
        avatar->setCenter({static_cast<double>(i) * kAvatarSpacing + kFirstAvatarCentre, top});
        childIconList_.push_back(avatar);
        page.addSubview(avatar);
    }
    // Also needed without children: selectedChild is then null and the grid gets the entries for
    // that case.
    nChildIndex_ = 0;
    changeChildInfo();
}

// Builds the avatar at the origin and leaves placing it to the caller. Both handlers hold the
// controller weakly, because the controller keeps the avatars in childIconList_ and a strong
// capture would keep it alive for good.
std::shared_ptr<HeadIcon> MainParentViewController::makeAvatar(const LoginUserChildrenInfoDTO& child) {
    auto avatar = ui::make<HeadIcon>(ui::Rect{0, 0, kAvatarSize, kAvatarSize});
    avatar->setPlaceholderImage(std::string(kAvatarPlaceholder));
    avatar->setImageUrl(child.childHeadImgUrl);
    avatar->setAccessibilityLabel(child.childrenName);
    avatar->setBorderWidth(kAvatarBorderWidth);
    const std::weak_ptr<MainParentViewController> weak = selfAs(this);
    avatar->addTarget(this, ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
        if (auto tab = weak.lock()) {
            // The cast holds because this handler is attached only to the HeadIcon made above.
            tab->headClicked(static_cast<const HeadIcon&>(sender));
        }
    });
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->setMinimumPressDuration(kAvatarPressSeconds);
    press->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        const auto tab = weak.lock();
        const auto pressed = std::dynamic_pointer_cast<HeadIcon>(recognizer.view());
        // A long press passes through several states; acting on Began alone starts the photo
        // change once per press, while the finger is still down.
        if (tab && pressed && recognizer.state() == ui::GestureState::Began) {
            tab->headLongPress(*pressed);
        }
    });
    avatar->addGestureRecognizer(press);
    return avatar;
}

// The one path by which a selection reaches the screen. The order matters: the grid fetches its
// entries through emotionManagerForView, so they must be replaced before reloadData, and the
// reload changes the frame that gridAreaBottom reports, so ResizeControllers comes last.
void MainParentViewController::changeChildInfo() {
    if (!collectionViewManager_) {
        collectionViewManager_ = std::make_shared<MainCollectionManager>();
        collectionViewManager_->emotionName = kEmotionName;
    }
    const auto child = selectedChild();
    if (child) {
        showSelectedChildName();
        // Every avatar is set, not just the new one, so the previously selected avatar shrinks
        // back.
        for (std::size_t i = 0; i < childIconList_.size(); ++i) {
            childIconList_[i]->setIsZoomIn(i == nChildIndex_);
        }
    }
    collectionViewManager_->emotions =
        ParentItems::itemsFor(child.get(), LoginUserUtil::citynameOfCurrentLoginer().value_or(std::string()));
    collectionView_->reloadData();
    ResizeControllers();
}

// Shared by selection and renaming. Without children there is neither a child nor a label, and
// nothing happens.
void MainParentViewController::showSelectedChildName() {
    if (const auto child = selectedChild(); child && childNameLabel_) {
        childNameLabel_->setText(parentTabChildLine(*child));
    }
}

// Matches by object address, not by child data, so two children with the same name or picture are
// still told apart. An avatar outside the list gives nullopt.
std::optional<std::size_t> MainParentViewController::indexOfAvatar(const HeadIcon& avatar) const {
    const auto found = std::find_if(childIconList_.begin(), childIconList_.end(),
                                    [&avatar](const auto& icon) { return icon.get() == &avatar; });
    if (found == childIconList_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - childIconList_.begin());
}

void MainParentViewController::headClicked(const HeadIcon& avatar) {
    const auto index = indexOfAvatar(avatar);
    // Tapping the selected avatar stops here and spares a rebuild of the grid.
    if (index && *index != nChildIndex_) {
        nChildIndex_ = *index;
        changeChildInfo();
    }
}

void MainParentViewController::headLongPress(const HeadIcon& avatar) {
    // Selecting first makes selectedChild below return the pressed avatar's child.
    headClicked(avatar);
    // headClicked ignores an unknown avatar silently; without this check the photo of whichever
    // child was already selected would be changed.
    if (!indexOfAvatar(avatar)) {
        return;
    }
    // Made on first use and kept as a member: its sheet and upload handlers hold it weakly and do
    // nothing once it is gone. Its callback holds this controller weakly in turn, which avoids a
    // cycle.
    if (!photoChange_) {
        const std::weak_ptr<MainParentViewController> weak = selfAs(this);
        photoChange_ = std::make_shared<MainParentViewControllerPhotoChange>(
            [weak](const std::shared_ptr<LoginUserChildrenInfoDTO>& child, const std::string& url) {
                if (auto tab = weak.lock()) {
                    tab->childPhotoChanged(child, url);
                }
            });
    }
    photoChange_->start(*this, selectedChild());
}

// Runs when an upload is answered, by which time another child may be selected. The child is
// therefore looked up by pointer and its index, not nChildIndex_, picks the avatar: a child at
// position 2 updates childIconList_[2].
void MainParentViewController::childPhotoChanged(const std::shared_ptr<LoginUserChildrenInfoDTO>& child,
                                                 const std::string& url) {
    const auto at = std::find(arrChildren_.begin(), arrChildren_.end(), child);
    if (at == arrChildren_.end()) {
        return;
    }
    child->childHeadImgUrl = url;
    childIconList_[static_cast<std::size_t>(at - arrChildren_.begin())]->setImageUrl(url);
    sqliteADO::modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr(child->childrenId, child->parentId,
                                                                        kChildPhotoColumn, url);
}

// Gives 0 until createChildInfoView has made the grid.
double MainParentViewController::gridAreaBottom() const {
    return collectionView_ ? collectionView_->frame().maxY() : 0;
}

std::shared_ptr<MainCollectionManager> MainParentViewController::emotionManagerForView(MainCollectionView&) {
    return collectionViewManager_;
}

// ---- Grid taps ----

void MainParentViewController::didSelecteEmotion_atIndexPath(const std::shared_ptr<CollectionItem>& item,
                                                             const ui::IndexPath&) {
    if (!item) {
        return;
    }
    if (limitedAccount_) {
        openLimitedEntry(*item);
    } else {
        openEntry(*item);
    }
}

// Prize centre, partner apps and course shop stay open to limited accounts; any other entry, such
// as the timetable, shows the tip.
void MainParentViewController::openLimitedEntry(const CollectionItem& item) {
    if (item.itemTitle == Items::kPrizeCenterTitle) {
        MainViewControllerRoutes::openPrizeCenter(*this);
    } else if (item.isApp) {
        openAppCentreAppTitled(*this, item.itemTitle);
    } else if (item.itemTitle == Items::kCourseShopTitle) {
        ScreenRoutes::pushClass(*this, "KXNewMainViewController");
    } else {
        MainViewControllerRoutes::showLimitedAccountTip(*this);
    }
}

// Titles are the keys here, so they must equal those set by itemsFor. The first two branches also
// need a child; without one their titles match no later branch and the tap does nothing.
void MainParentViewController::openEntry(const CollectionItem& item) {
    const auto child = selectedChild();
    const std::string& title = item.itemTitle;
    if (title == ParentItems::kHomeSchoolTitle && child) {
        // The setup callback captures child by reference, so it relies on being run before
        // pushClass returns. A screen that is not a HomeSchoolScreenEntry is left without the
        // child.
        const bool opened = ScreenRoutes::pushClass(
            *this, "PHomeAndeSchoolViewController", [&child](ui::ViewController& screen) {
                if (auto entry = dynamic_cast<HomeSchoolScreenEntry*>(&screen)) {
                    entry->initWithChild(child);
                }
            });
        // Only a screen that really opened is counted.
        if (opened) {
            SqliteDataManager::sharedInstance().updateUserOperation(kHomeSchoolOperation);
        }
    } else if (title == ParentItems::kTimetableTitle && child) {
        ScreenRoutes::openCustomWebPage(
            *this, MainViewControllerLinks::classTimetable(LoginUserUtil::userId(), child->classId));
    } else if (title == Items::kCourseShopTitle) {
        ScreenRoutes::pushClass(*this, "KXNewMainViewController");
    } else if (item.isApp) {
        openAppCentreAppTitled(*this, title);
    } else if (title ==
               Items::cityChannelTitle(LoginUserUtil::citynameOfCurrentLoginer().value_or(std::string()))) {
        ScreenRoutes::pushClass(*this, "LocalMainViewController",
                                            [&child](ui::ViewController& screen) {
                                                if (auto entry = dynamic_cast<CityScreenEntry*>(&screen)) {
                                                    entry->setDto(child);
                                                    entry->setIsParent(true);
                                                }
                                            });
    } else if (title == ParentItems::kSecondParentTitle) {
        MainViewControllerRoutes::openAd(*this, MainViewControllerLinks::secondParentAd(),
                                         std::weak_ptr<WebViewViewControllerDelegate>(selfAs(this)));
    } else if (title == Items::kPrizeCenterTitle) {
        MainViewControllerRoutes::openPrizeCenter(*this);
    }
}

// ---- Notifications ----

void MainParentViewController::UpdateChildName(const os::Notification& notification) {
    const std::string childId = stringForKey(notification.userInfo, "id");
    const std::string name = stringForKey(notification.userInfo, "name");
    if (childId.empty()) {
        return;
    }
    // The loop goes on after a match, so several records with the same id are all renamed, each
    // saved under its own parentId.
    for (const auto& child : arrChildren_) {
        if (child->childrenId != childId) {
            continue;
        }
        child->childrenName = name;
        sqliteADO::modifyUserChildrenInfo_ParentId_lineNameStr_lineValueStr(
            child->childrenId, child->parentId, kChildNameColumn, name);
    }
    // Refreshes the bar whichever child was renamed; for an unselected one the text stays the
    // same.
    showSelectedChildName();
}

void MainParentViewController::updateUserImageMethod(const os::Notification&) {
    updateUserImage(os::UserDefaults::standard()->stringForKey(kUserHeadImageUrlKey).value_or(std::string()));
}

}  // namespace lumesca
