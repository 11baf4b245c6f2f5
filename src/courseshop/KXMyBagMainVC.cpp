/*
 * Builds the bag screen top to bottom inside one scroll view: header picture, button panel, then a
 * grid of watched videos. The two subscriptions are made in init, so a name or history change can
 * arrive before the view exists, and the history code allows for that. Each section is placed from
 * the frame of the one above, which fixes the build order in viewDidLoad. Button taps go through
 * openForUser, which turns visitors away, while taps in the grid push their screens directly. The
 * list held by infoListManager_ is both what the grid shows and what a tapped row is looked up in.
 */
#include "courseshop/KXMyBagMainVC.h"

#include <nlohmann/json.hpp>

#include "courseshop/CourseShopNotifications.h"
#include "courseshop/CourseVisitorGuard.h"
#include "courseshop/KXDBManager.h"
#include "courseshop/KXMyBoughtVC.h"
#include "courseshop/KXMyCartVC.h"
#include "courseshop/KXMyNoteVC.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/KXWebViewController.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace lumesca {
namespace {

constexpr double kBagMargin = 10;
constexpr double kBagButtonAspect = 0.41;
constexpr double kBagNameHeight = 30;
constexpr double kBagPhoneHeight = 20;
// The grid's height at creation only; the scrollable height is taken from what the grid itself
// reports after a reload.
constexpr double kBagGridStartHeight = 100;

}  // namespace

LUMESCA_REGISTER_CLASS(KXMyBagMainVC)

KXMyBagMainVC::~KXMyBagMainVC() = default;

void KXMyBagMainVC::init() {
    BaseViewController::init();
    // Both handlers hold the screen weakly, so a subscription neither keeps a closed screen alive
    // nor calls into a destroyed one.
    const std::weak_ptr<KXMyBagMainVC> weak = selfAs(this);
    followOwner("UpdateUseName", nullptr, [weak](const nlohmann::json& changed) {
        if (const auto bag = weak.lock()) {
            // The raw JSON is wrapped as a notification so that updateUseName has one form of
            // input, with the fields under userInfo.
            bag->updateUseName({.name = "UpdateUseName", .userInfo = changed});
        }
    });
    observeNotification(CourseShopNotifications::kHistoryUpdate, [weak](const os::Notification&) {
        if (const auto bag = weak.lock()) {
            bag->updateHistoryList();
        }
    });
}

void KXMyBagMainVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ui::Color::rgb(243, 244, 246));
    const auto& screen = ui::Screen::main();
    scrbk_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kNavigationBarHeight, screen.width(), screen.height() - kNavigationBarHeight});
    view()->addSubview(scrbk_);
    // The order matters: the panel reads the frame of imgView_ and the history grid reads the
    // frame of viewChoose_, so each must exist before the next step.
    buildHeader();
    buildButtonPanel();
    updateHistoryList();
}

void KXMyBagMainVC::buildHeader() {
    const double width = ui::Screen::main().width();
    const double height = width / 3;
    imgView_ = ui::make<ui::ImageView>(ui::Rect{0, 0, width, height});
    imgView_->setImage(ui::Image::named("packagePic.jpg"));
    scrbk_->addSubview(imgView_);
    const bool teacher = LoginUserUtil::isTeacher();
    // The text block is centred in the picture: one line for a teacher, two for a parent. On a
    // screen 360 wide the picture is 120 high, so a teacher's name starts at (120 - 30) / 2 = 45,
    // and a parent's at (120 - 30 - 20) / 2 = 35 with the phone line at 65.
    const double nameY =
        teacher ? (height - kBagNameHeight) / 2 : (height - kBagNameHeight - kBagPhoneHeight) / 2;
    labName_ = ui::make<ui::Label>(ui::Rect{0, nameY, width, kBagNameHeight});
    labName_->setTextAlignment(ui::TextAlignment::Center);
    labName_->setFont(ui::Font::boldSystem(23));
    labName_->setTextColor(ui::Color::white());
    labName_->setText(LoginUserUtil::nameOfCurrentLoginer().value_or(""));
    imgView_->addSubview(labName_);
    if (!teacher) {
        labPhone_ = ui::make<ui::Label>(ui::Rect{0, nameY + kBagNameHeight, width, kBagPhoneHeight});
        labPhone_->setTextAlignment(ui::TextAlignment::Center);
        labPhone_->setFont(ui::Font::system(14));
        labPhone_->setTextColor(ui::Color::white());
        labPhone_->setText("手机号:" + LoginUserUtil::accountOfCurrentLoginer().value_or(""));
        imgView_->addSubview(labPhone_);
    }
}

void KXMyBagMainVC::buildButtonPanel() {
    const double width = ui::Screen::main().width();
    // Each half of the width loses a margin on both sides. At a width of 360 a button is 180 - 20
    // = 160 wide and 160 * 0.41 = 65.6 high; the right column starts at 190 and ends at 350, the
    // lower row starts at 85.6, and the panel is 2 * 65.6 + 30 = 161.2 high.
    const double buttonWidth = width / 2 - 2 * kBagMargin;
    const double buttonHeight = buttonWidth * kBagButtonAspect;
    viewChoose_ = ui::make<ui::View>(
        ui::Rect{0, imgView_->frame().maxY() + kBagMargin, width, 2 * buttonHeight + 3 * kBagMargin});
    viewChoose_->setBackgroundColor(ui::Color::white());
    scrbk_->addSubview(viewChoose_);
    const double right = width / 2 + kBagMargin;
    const double lower = 2 * kBagMargin + buttonHeight;
    addPanelButton("bought.jpg", "已购买的资源", kBoughtTag,
                   {kBagMargin, kBagMargin, buttonWidth, buttonHeight}, &KXMyBagMainVC::btnBought);
    addPanelButton("nobuy.jpg", "待购买的资源", kNoBuyTag, {right, kBagMargin, buttonWidth, buttonHeight},
                   &KXMyBagMainVC::btnNoBuy);
    addPanelButton("note.jpg", "我的笔记", kNoteTag, {kBagMargin, lower, buttonWidth, buttonHeight},
                   &KXMyBagMainVC::btnNote);
    addPanelButton("treasure.jpg", "我的收藏", kFavoriteTag, {right, lower, buttonWidth, buttonHeight},
                   &KXMyBagMainVC::btnFavorite);
}

// The handler arrives as a member pointer, so one function wires all four buttons. It adds to
// viewChoose_, which must already be set. The pictures carry no text for a screen reader, hence
// the spoken name.
void KXMyBagMainVC::addPanelButton(const char* picture, const char* spokenName, int tag, ui::Rect frame,
                                   void (KXMyBagMainVC::*action)()) {
    auto button = ui::make<ui::Button>(frame);
    button->setImage(ui::Image::named(picture));
    button->setAccessibilityLabel(spokenName);
    button->setTag(tag);
    // The screen owns the panel, the panel its buttons and a button its action, so a strong
    // capture here would be a cycle and the screen would never be freed.
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<KXMyBagMainVC>(selfAs(this)), action](ui::Control&) {
                          if (const auto bag = weak.lock()) {
                              ((*bag).*action)();
                          }
                      });
    viewChoose_->addSubview(button);
}

// Runs from viewDidLoad and again on each history notification. The manager, the grid and its
// position are set up once; later calls replace only the items and the scrollable height.
void KXMyBagMainVC::updateHistoryList() {
    if (!infoListManager_) {
        infoListManager_ = std::make_shared<InfoCollectionManager>();
        infoListManager_->infoSectionTitle = kHistoryTitle;
        infoListManager_->infoSectionRightBtnName = kHistoryMore;
    }
    auto items = KXDBManager::searchAllHistoryInfoItems();
    // Shortens the list only when it is too long: 7 stored entries become 4, while 2 stay 2, since
    // an unguarded resize would pad the list with blank items.
    if (items.size() > kHistoryShown) {
        items.resize(kHistoryShown);
    }
    infoListManager_->infoItems = std::move(items);
    // A notification may come before the view is loaded. The items are already stored by then, and
    // viewDidLoad calls this method again to show them.
    if (!isViewLoaded()) {
        return;
    }
    if (!infoView_) {
        infoView_ = ui::make<InfoCollectionView>(
            ui::Rect{0, viewChoose_->frame().maxY(), ui::Screen::main().width(), kBagGridStartHeight});
        const auto self = selfAs(this);
        infoView_->setDelegate(std::weak_ptr<InfoCollectionViewDelegate>(self));
        infoView_->setDataSource(std::weak_ptr<InfoCollectionViewDataSource>(self));
        scrbk_->addSubview(infoView_);
    }
    infoView_->reloadData();
    // Measured after reloadData, so that the height asked for belongs to the items just set. The
    // grid starts at the panel's bottom edge, so the two add up to the whole content.
    scrbk_->setContentSize(ui::Size{ui::Screen::main().width(),
                                    viewChoose_->frame().maxY() + infoView_->getInfoCollectionViewHeight()});
}

void KXMyBagMainVC::updateUseName(const os::Notification& notification) {
    setTitle(stringForKey(notification.userInfo, "name") + (LoginUserUtil::isTeacher() ? "老师" : "家长"));
}

// The visitor check comes first, so a refused user stays on the bag and the screen passed in is
// dropped. It is dropped as well when there is no navigation controller.
void KXMyBagMainVC::openForUser(const std::shared_ptr<ui::ViewController>& screen) {
    if (refuseCourseVisitor(view())) {
        return;
    }
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

void KXMyBagMainVC::btnBought() {
    openForUser(ui::make<KXMyBoughtVC>());
}

void KXMyBagMainVC::btnNoBuy() {
    openForUser(ui::make<KXMyCartVC>());
}

void KXMyBagMainVC::btnNote() {
    openForUser(ui::make<KXMyNoteVC>());
}

void KXMyBagMainVC::btnFavorite() {
    openForUser(ui::make<KXMyFavoriteVC>());
}

int KXMyBagMainVC::infoCollectionView_numberOfItemsInSection(InfoCollectionView&, int section) {
    // Sections other than 0 are empty, and so is section 0 until the first updateHistoryList has
    // made the manager.
    return section == 0 && infoListManager_ ? static_cast<int>(infoListManager_->infoItems.size()) : 0;
}

std::shared_ptr<const InfoCollectionManager> KXMyBagMainVC::managerForInfoCollectionView_atSection(
    InfoCollectionView&, int) {
    return infoListManager_;
}

void KXMyBagMainVC::infoCollectionView_didSelectInfoItem_AtIndexPath(InfoCollectionView&,
                                                                     const ui::IndexPath& indexPath) {
    // The row is checked against the current items because the list can be replaced between
    // drawing and tap. A negative row becomes a huge unsigned number and fails the same test.
    if (!infoListManager_ || static_cast<std::size_t>(indexPath.row) >= infoListManager_->infoItems.size()) {
        return;
    }
    const auto& item = infoListManager_->infoItems[static_cast<std::size_t>(indexPath.row)];
    const auto page =
        KXWebViewController::initWithResId_type(item.itemId, KXWebViewController::kResourcePage);
    page->setTitle(item.itemTitle);
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(page, true);
    }
}

void KXMyBagMainVC::infoCollectionView_didSelectSectionRightBtnAtSection(InfoCollectionView&, int) {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(
            KXTableViewController::initWithTableStyle(KXTableViewController::kHistoryStyle), true);
    }
}

}  // namespace lumesca
