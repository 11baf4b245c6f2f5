/*
 * Builds the five-tab root for a logged-in user and runs the work that follows a login.
 * viewDidLoad creates the custom bar first and then the tab screens, because the later steps use
 * the bar, and ends by starting chat, the version check, the microphone request and the push
 * binding. The first viewWillAppear decides whether a lattice page is pushed or the events are
 * requested. If the lattice status is not known by then, a notification observer sets a flag, and
 * viewDidAppear or the observer itself takes the second look. Callbacks that need the controller
 * hold it weakly, so a late answer finds either a live object or nothing.
 */
#include "frame/MainTabBarViewController.h"

#include <array>

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "campaigns/CampaignScreenEntry.h"
#include "chat/ChatScreenEntry.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/Log.h"
#include "foundation/LoginKeys.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/URLOpener.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/UserDefaultsConversions.h"
#include "platform/sdk/CloudPush.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "screens/BaseViewController.h"
#include "screens/IMServerManagerInterface.h"
#include "screens/MainTabBarVersionCheck.h"
#include "widgets/CommonAlertView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(MainTabBarViewController)

namespace {

// One row per tab, and the row number is the tab index. The two titles let teacher and parent
// share a row, as with the fourth tab, which reads "教学" for a teacher and "学习" for a parent.
struct TabRootTabLook {
    const char* teacherTitle;
    const char* parentTitle;
    const char* unselectedImage;
    const char* selectedImage;
};

// The fifth tab's pictures are the other way round from the first four's; that is how they were drawn.
constexpr std::array<TabRootTabLook, MainTabBarViewController::kTabCount> kTabRootTabLooks{{
    {"首页", "首页", "tab_1_un_new@2x", "tab_1_on_new@2x"},
    {"消息", "消息", "tab_2_un_new@2x", "tab_2_on_new@2x"},
    {"通话", "通话", "tab_3_un_new@2x", "tab_3_on_new@2x"},
    {"教学", "学习", "tab_4_un_new@2x", "tab_4_on_new@2x"},
    {"我的", "我的", "tab_5_on_new@2x", "tab_5_un_new@2x"},
}};

// The order fixes the tab index: the home screen takes 0, so these four follow at 1 to 4 and must
// line up with the rows of kTabRootTabLooks. initViewControllers also counts on the chat list
// coming first here.
constexpr std::array<const char*, MainTabBarViewController::kTabCount - 1> kTabRootSharedTabs{
    "ChatListViewController", "ContactViewController", "ApplicationViewController", "MyViewComtroller"};

// A screen of a subsystem that is not there yet still takes its place, so that every tab keeps its index.
std::shared_ptr<ui::ViewController> tabRootMakeTabScreen(const char* className) {
    if (auto screen = ui::ClassRegistry::shared().createController(className)) {
        return screen;
    }
    LOG_WARN("tab screen {} is not available", className);
    return ui::make<ui::ViewController>();
}

// The key starts with the user id, so accounts used on the same device keep separate marks. User
// "42" gets "42+KEY_LATTICE_TIP".
std::string tabRootLatticeTipKey() {
    return LoginUserUtil::userId() + "+KEY_LATTICE_TIP";
}

}  // namespace

// Removes what is registered under this object without naming a notification. It matters when the
// class list never arrived, since classListArrivedForLattice is otherwise the place that ends the
// observation.
MainTabBarViewController::~MainTabBarViewController() {
    os::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

// The order counts. initView must come before initViewControllers, which brings tabbar_ to the
// front, and before the refresh, which marks the first button on it.
void MainTabBarViewController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    arrImageView_.clear();
    initData();
    initView();
    initViewControllers();
    tabbar_->refreshWithCurrentSelected(0);

    // Read here so that isShowLattice_ is settled before the first viewWillAppear runs
    // LatticeProcess. A missing value, or one whose text is not "1", counts as not shown yet.
    const auto tipShown = os::UserDefaults::standard()->object(tabRootLatticeTipKey());
    isShowLattice_ = tipShown && os::defaults::textOf(*tipShown) == "1";

    refreshIMContactsAndConnectServer();
    checkVersionUpdate();
    checkRecordPermission();
    bindPushChannel();
}

// Runs on each return to the tab root, not just the first time, so the container gets its tap
// observer back after viewWillDisappear removed it.
void MainTabBarViewController::viewWillAppear(bool animated) {
    ui::TabBarController::viewWillAppear(animated);
    if (auto delegate = delegate_.lock()) {
        delegate->onResetY();
        delegate->onAddTapObserver();
    }
    pushNotiInfo(os::UserDefaults::standard()->object(kLocalNotificationInfoKey));
    // The flag is set before the work and is not reset here, so later appearances skip the lattice
    // step and do not register a second observer.
    if (!isCheckedLattice_) {
        isCheckedLattice_ = true;
        LatticeProcess();
        awaitClassListForLattice();
    }
}

// Takes up a look that classListArrivedForLattice could not finish because another screen covered
// the tab root at that moment.
void MainTabBarViewController::viewDidAppear(bool animated) {
    ui::TabBarController::viewDidAppear(animated);
    showLateLatticePageIfDue();
}

void MainTabBarViewController::viewWillDisappear(bool animated) {
    ui::TabBarController::viewWillDisappear(animated);
    if (auto delegate = delegate_.lock()) {
        delegate->onRemoveTapObserver();
    }
}

void MainTabBarViewController::initView() {
    const bool teacher = LoginUserUtil::isTeacher();
    std::vector<std::string> titles;
    std::vector<std::string> unselected;
    std::vector<std::string> selected;
    for (const auto& look : kTabRootTabLooks) {
        titles.emplace_back(teacher ? look.teacherTitle : look.parentTitle);
        unselected.emplace_back(look.unselectedImage);
        selected.emplace_back(look.selectedImage);
    }
    // The bar sits flush with the bottom edge: on a screen 800 high its top is at 750 and it is 50
    // high.
    const ui::Rect screen = ui::Screen::main().bounds();
    tabbar_ = ui::make<TabbarButtonsBGView>(
        ui::Rect{0, screen.height() - kTabBarHeight, screen.width(), kTabBarHeight}, std::move(titles),
        std::move(unselected), std::move(selected), kTabCount);
    // The controller owns the bar through tabbar_, so the bar gets only a weak reference back. A
    // strong one would form a cycle and keep both alive.
    tabbar_->setM_delegate(std::weak_ptr<TabbarButtonsBGViewDelegate>(selfAs(this)));
    view()->addSubview(tabbar_);
    // The custom bar is drawn over the system one: a screen reader reads each tab once, from the bar shown.
    tabBar()->setAccessibilityElementsHidden(true);
}

// Only the roles "1" and "3" have a home screen. With another role or none stored, the method
// returns before setting tab screens, while the custom bar made by initView stays in place.
void MainTabBarViewController::initViewControllers() {
    const std::string role = os::UserDefaults::standard()->stringForKey("KEY_LOGIN_ROLE").value_or("");
    const char* homeTab = role == kTeacherRole  ? "MainViewController"
                          : role == kParentRole ? "MainParentViewController"
                                                : nullptr;
    if (!homeTab) {
        LOG_DEBUG("no tabs for role \"{}\"", role);
        return;
    }

    std::vector<std::shared_ptr<ui::ViewController>> screens{tabRootMakeTabScreen(homeTab)};
    for (const char* className : kTabRootSharedTabs) {
        screens.push_back(tabRootMakeTabScreen(className));
    }
    // Index 1 is the first name in kTabRootSharedTabs. If that screen could not be made, the
    // placeholder fails the cast and is left alone.
    if (auto chatList = std::dynamic_pointer_cast<ChatScreenEntry>(screens[1])) {
        chatList->initWithBack(false);
    }
    // Shared by the tab screens below. It is weak because the controller holds those screens
    // itself.
    const std::weak_ptr<BaseViewControllerDelegate> self(selfAs(this));
    for (const auto& screen : screens) {
        if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen)) {
            base->m_delegate = self;
        }
    }
    setViewControllers(std::move(screens));
    // The custom bar stays above the tab screens' views.
    view()->bringSubviewToFront(tabbar_);
}

// Moves the system controller and the custom bar together. Calling setSelectedIndex alone would
// switch the screen but leave the old button marked.
void MainTabBarViewController::selectWithIndex(std::size_t index) {
    setSelectedIndex(index);
    tabbar_->refreshWithCurrentSelected(index);
}

void MainTabBarViewController::onSelectedWithButtonIndex(std::size_t index) {
    selectWithIndex(index);
}

void MainTabBarViewController::setTabbarHide(bool hide) {
    setTabBarHidden(hide);
    // The custom bar exists only from viewDidLoad on. An earlier call changes just the system bar.
    if (tabbar_) {
        tabbar_->setHidden(hide);
    }
}

void MainTabBarViewController::refreshIMContactsAndConnectServer() {
    if (auto* chat = IMServerManagerInterface::sharedInstance()) {
        // The manager logs itself out when the account ends, before its store closes: a second logout
        // from here would come after the store had gone.
        chat->loginIM();
    } else {
        LOG_DEBUG("no chat manager installed; chat login skipped");
    }
}

void MainTabBarViewController::checkVersionUpdate() {
    // The answer may come after this controller is gone, for example after a logout, so the
    // callback locks a weak reference and gives up when that fails.
    std::weak_ptr<MainTabBarViewController> weak = selfAs(this);
    askForVersionUpdate([weak](const VersionUpdateOffer& offer) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Stored before the alert is shown, because the alert's button handler reads the address
        // from here later.
        self->trackViewURL_ = offer.url;
        if (!offer.isNewVersion) {
            return;
        }
        // A forced update wins when both flags are set. A new version with neither flag shows no
        // alert.
        if (offer.forceUpdate) {
            self->showVersionAlert(offer.alertContents("请升级？"), true);
        } else if (offer.update) {
            self->showVersionAlert(offer.alertContents("请升级？"), false);
        }
    });
}

// A forced alert passes "upgrade now" as its cancel button and has no second button. An optional
// one puts "later" in the cancel place, index 0, and "upgrade now" at index 1, which is what
// alertView_clickButtonWithIndex relies on.
void MainTabBarViewController::showVersionAlert(const std::string& contents, bool forced) {
    auto alert = CommonAlertView::initWithTitle_Contents_CanCelButton_buttonTitle(
        VersionUpdateOffer::kAlertTitle, contents,
        forced ? VersionUpdateOffer::kUpgradeNowTitle : VersionUpdateOffer::kUpgradeLaterTitle,
        forced ? std::nullopt : std::optional<std::string>(VersionUpdateOffer::kUpgradeNowTitle));
    // The tag is how the click handler tells the two alerts apart, since both report to the same
    // delegate method.
    alert->setTag(forced ? kForcedUpdateAlertTag : kOptionalUpdateAlertTag);
    alert->setIsCenter(false);
    alert->setDelegate(std::weak_ptr<CommonAlertViewDelegate>(selfAs(this)));
    alert->show();
}

void MainTabBarViewController::alertView_clickButtonWithIndex(CommonAlertView& alertView, int index) {
    // Tag 20001 opens the download whatever the index, as its single button is the upgrade. Tag
    // 2000 opens it for index 1 only, and index 0 just takes the alert away. Other tags do
    // nothing.
    const bool opensDownload = alertView.tag() == kForcedUpdateAlertTag ||
                               (alertView.tag() == kOptionalUpdateAlertTag && index == 1);
    if (opensDownload) {
        os::URLOpener::shared().openURL(trackViewURL_);
    } else if (alertView.tag() == kOptionalUpdateAlertTag && index == 0) {
        alertView.removeFromSuperview();
    }
}

void MainTabBarViewController::checkRecordPermission() {
    // The answer is dropped, as nothing in this class depends on it.
    av::MicrophonePermission::shared().requestRecordPermission([](bool) {});
}

// The service answers a bind whether or not it worked; the server hears of the channel either way, with
// the id the service holds.
void MainTabBarViewController::bindPushChannel() {
    // Neither the outer callback nor the inner ones capture the controller, so they can run after
    // it is gone. The channel id is read inside the callback, once the bind has answered.
    sdk::CloudPush::shared().bindChannel(
        [](const nlohmann::json& result, const std::optional<std::string>& error) {
            LOG_DEBUG("{}--{}", result.dump(), error.value_or("(null)"));
            HttpConnctionManager::sharedInstance().rebind_failedBolck(
                sdk::CloudPush::shared().channelId(), [](const nlohmann::json&) {},
                [](const ApiOperationPtr&, const ApiError&) {});
        });
}

// Scheduled notifications have no id to compare here, so a match means that the whole userInfo
// equals the stored reminder. Each match is cancelled.
void MainTabBarViewController::pushNotiInfo(const std::optional<nlohmann::json>& reminder) {
    if (!reminder || reminder->is_null()) {
        return;
    }
    auto& application = ui::Application::shared();
    for (const auto& scheduled : application.scheduledLocalNotifications()) {
        if (scheduled.userInfo == *reminder) {
            application.cancelLocalNotification(scheduled);
        }
    }
    // Removed even when nothing matched, so the next appearance finds no reminder and returns at
    // once.
    os::UserDefaults::standard()->removeObjectForKey(kLocalNotificationInfoKey);
}

// Events are requested when no page is due and also when a due page could not be pushed. A page
// that does open replaces the request.
void MainTabBarViewController::LatticeProcess() {
    const char* page = latticePageDue();
    if (!page || !showLatticePage(page)) {
        requestEventList();
    }
}

const char* MainTabBarViewController::latticePageDue() const {
    return LoginUserUtil::isTeacher() ? latticePageDueForTeacher() : latticePageDueForParent();
}

const char* MainTabBarViewController::latticePageDueForTeacher() const {
    // The teacher's own record is looked up under the user id with a "1034_" prefix. No record, an
    // empty m_strDn or one that reads as 0 means no page, whatever the status says.
    const auto self = sqliteADO::queryChaterWithUserId("1034_" + LoginUserUtil::userId());
    if (!self || self->m_strDn.empty() || os::defaults::integerOf(self->m_strDn) == 0) {
        return nullptr;
    }
    const auto status = LoginUserUtil::LatticeStatus();
    // An unknown status is mapped to -1, so it takes the same way out as a stored -1. After that,
    // 0 leads to the info page, and other values lead to the tip page if isShowLatticeTip allows
    // it.
    const std::int64_t statusValue = status ? os::defaults::integerOf(*status) : -1;
    if (statusValue == -1 || isShowLattice_) {
        return nullptr;
    }
    if (statusValue != 0) {
        return LoginUserUtil::isShowLatticeTip() ? "LatticeContentTipViewController" : nullptr;
    }
    return "LatticeContentInfoViewController";
}

// Stricter than the teacher's rule: only a status of exactly 1 counts, and the info page is never
// chosen. With status 2 a teacher may still get the tip page, a parent gets nothing.
const char* MainTabBarViewController::latticePageDueForParent() const {
    const auto status = LoginUserUtil::LatticeStatus();
    const bool showsTip = status && os::defaults::integerOf(*status) == 1 && !isShowLattice_ &&
                          LoginUserUtil::isShowLatticeTip();
    return showsTip ? "LatticeContentTipViewController" : nullptr;
}

// The plan state comes with the class list; a list lost at login is asked again by the screens that need
// it, and its arrival is the one moment the first look can be completed.
void MainTabBarViewController::awaitClassListForLattice() {
    // With a status present, the look just taken by LatticeProcess was complete and no observer is
    // needed.
    if (LoginUserUtil::LatticeStatus()) {
        return;
    }
    const std::weak_ptr<MainTabBarViewController> weak = selfAs(this);
    os::NotificationCenter::defaultCenter().addObserver(
        static_cast<const void*>(this), KEY_NEED_UPDATE_CONTACT, [weak](const os::Notification&) {
            if (const auto self = weak.lock()) {
                self->classListArrivedForLattice();
            }
        });
}

void MainTabBarViewController::classListArrivedForLattice() {
    // The notification can arrive while the status is still unknown. The observer then stays
    // registered and waits for the next one.
    if (!LoginUserUtil::LatticeStatus()) {
        return;
    }
    os::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this),
                                                           KEY_NEED_UPDATE_CONTACT);
    // The flag is set before trying, so if the tab root is covered now, the look stays due until
    // viewDidAppear.
    lateLatticeCheckDue_ = true;
    showLateLatticePageIfDue();
}

// The events were asked for at the first look, so a look that finds no page asks nothing more. A page is
// pushed only over the tab root, never over a screen the user opened from it meanwhile.
void MainTabBarViewController::showLateLatticePageIfDue() {
    if (!lateLatticeCheckDue_ || !isVisible()) {
        return;
    }
    // Cleared before the decision, so the look is spent even if no page turns out to be due.
    lateLatticeCheckDue_ = false;
    if (const char* page = latticePageDue()) {
        showLatticePage(page);
    }
}

// The flag changes only after a successful push. On failure it stays false, which lets
// LatticeProcess fall back to the events and keeps a later look possible.
bool MainTabBarViewController::showLatticePage(const char* className) {
    auto page = ui::ClassRegistry::shared().createController(className);
    auto navigation = navigationController();
    if (!page || !navigation) {
        return false;
    }
    navigation->pushViewController(page, false);
    isShowLattice_ = true;
    return true;
}

void MainTabBarViewController::requestEventList() {
    requestMainEvents();
}

void MainTabBarViewController::OnTipsClicked() {
    const std::size_t index = selectedIndex();
    // The mark is kept per role and per tab: a teacher on the third tab gets "tips_1_2", a parent
    // on the same tab "tips_0_2".
    const std::string key =
        "tips_" + std::to_string(LoginUserUtil::isTeacher() ? 1 : 0) + "_" + std::to_string(index);
    auto defaults = os::UserDefaults::standard();
    if (defaults->stringForKey(key) == "1") {
        return;
    }
    // The list is never filled, so a tab without a tip view is the usual case, not an error.
    if (index < arrImageView_.size() && arrImageView_[index]) {
        arrImageView_[index]->removeFromSuperview();
    }
    defaults->setObject(key, "1");
}

// Shared by the five send-menu actions below. It does nothing if the class cannot be created by
// that name or if the tab root is not in a navigation stack.
void MainTabBarViewController::pushComposer(const char* className, bool showRecipientList) {
    auto composer = ui::ClassRegistry::shared().createController(className);
    auto navigation = navigationController();
    if (!composer || !navigation) {
        return;
    }
    if (showRecipientList) {
        // Set before the push, so the screen knows about the list when it goes on the stack. A
        // composer without this interface opens as usual.
        if (auto entry = std::dynamic_pointer_cast<HomeSchoolScreenEntry>(composer)) {
            entry->setIsShowRecipientList(true);
        }
    }
    navigation->pushViewController(composer, true);
}

void MainTabBarViewController::sendHomeworkBtnActionDelegate() {
    pushComposer("HomeworkViewController");
}

void MainTabBarViewController::sendNotificationBtnActionDelegate() {
    pushComposer("SendNotificationViewController");
}

void MainTabBarViewController::sendCommentBtnActionDelegate() {
    pushComposer("SendCommentViewController");
}

// The one composer here that is asked to show its recipient list.
void MainTabBarViewController::sendOfficeMessageBtnActionDelegate() {
    pushComposer("SendOfficeMessageViewController", true);
}

void MainTabBarViewController::manageModelBtnActionDelegate() {
    pushComposer("ModelTabController");
}

}  // namespace lumesca
