// The contacts tab: construction in its two modes, appearance, and the title bar.

#include "contacts/ContactViewController.h"

#include "contacts/ContactInvites.h"
#include "contacts/ServicePlanGateView.h"
#include "foundation/AccountScope.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Dispatch.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "widgets/PubllicMaskViewHelper.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ContactViewController)

namespace {

// Height kept free under the table for the tab bar; a pushed screen does without it.
constexpr double kContactTabBarRoom = SpeRefreshAndLoadViewController::kBottomBarHeight;

// The platform collation's section titles: A to Z and "#".
std::vector<std::string> contactTabIndexTitles() {
    std::vector<std::string> titles;
    // Gives 27 titles: the letters at 0 to 25 and "#" at 26.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        titles.emplace_back(1, letter);
    }
    titles.emplace_back("#");
    return titles;
}

}  // namespace

// The flags ask the base for pull-down refresh and a bottom bar, but not for loading more on
// pull-up, as the base function's name spells out in that order.
ContactViewController::ContactViewController()
    : SpeRefreshAndLoadViewController(initWithStyle_withIsNeedPullDown_withIsNeedPullUpLoadMore_withIsNeedBottobBar(
          ui::TableViewStyle::Plain, true, false, true)) {}

// Hands the caller's options to the base unchanged, for a screen that needs other flags than the
// tab's.
ContactViewController::ContactViewController(Options options)
    : SpeRefreshAndLoadViewController(std::move(options)) {}

ContactViewController::~ContactViewController() = default;

// Builds the screen in its tab mode. Call initWithBack after this, not before: init sets needBack
// to false and gives the table the tab's frame, which would undo the pushed mode.
void ContactViewController::init() {
    SpeRefreshAndLoadViewController::init();
    // The three handlers below are kept outside this object's control, so they hold it weakly and
    // do nothing once the screen is gone.
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    followOwner(kUpdateUserImageNotification, nullptr, [weak](const nlohmann::json&) {
        if (const auto screen = weak.lock()) {
            screen->updateUserImageMethod();
        }
    });
    followOwner(kUpdateUserInfoNotification, nullptr, [weak](const nlohmann::json&) {
        if (const auto screen = weak.lock()) {
            screen->updateUserInfo();
        }
    });
    // An invitation the server took, from a row of this tab or from a detail, left or not: the server's
    // tables say whom it invited.
    followOwner(ContactInvites::kContactInvited, nullptr, [weak](const nlohmann::json&) {
        if (const auto screen = weak.lock()) {
            screen->refreshContacts();
        }
    });

    const auto& table = tableView();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(selfAs(this)));
    table->setTableDelegate(std::static_pointer_cast<ui::TableViewDelegate>(selfAs(this)));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_currentDataType = 0;
    // Teachers and parents are both shown at the start.
    m_isShowTeacher = true;
    m_isShowParent = true;

    const double width = ui::Screen::main().width();
    headBg_ = ui::make<ui::View>(ui::Rect{0, kNavigationBarHeight, width, kClassBarHeight});
    headBg_->setBackgroundColor(ui::Color::white());
    headBg_->setUserInteractionEnabled(true);
    view()->addSubview(headBg_);
    auto underline = ui::make<ui::View>(ui::Rect{0, headBg_->frame().maxY(), width, 1});
    underline->setBackgroundColor(ui::Color::rgb(225, 223, 223));
    view()->addSubview(underline);

    table->setFrame(tableFrameFor(false));

    searchBar_ = ui::make<ui::SearchBar>(ui::Rect{0, 0, width, kSearchFieldHeight});
    searchBar_->setBackgroundColor(ui::Color::white());
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(selfAs(this)));
    searchBar_->setPlaceholder(kSearchPlaceholder);
    // As the table's header the search field scrolls away with the rows, so tableFrameFor leaves
    // no room for it.
    table->setTableHeaderView(searchBar_);

    needBack = false;
    setSliderBtn();
}

// Switches between the pushed mode (true) and the tab mode (false). The flag also decides what
// backBtnClicked does, so flag, table frame and button picture have to change together.
void ContactViewController::initWithBack(bool back) {
    needBack = back;
    tableView()->setFrame(tableFrameFor(back));
    if (back) {
        // A pushed screen has no side menu to open: the (hidden) button goes back to the plain arrow.
        resetBackBtnImage();
        removeBackBtn();
    } else {
        setSliderBtn();
    }
}

// The table starts below the navigation and class bars. In a pushed screen it reaches the bottom
// edge, since top plus height is the screen height; in the tab it stops kContactTabBarRoom
// earlier.
ui::Rect ContactViewController::tableFrameFor(bool back) const {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double top = kNavigationBarHeight + kClassBarHeight;
    return {0, top, screen.width(), screen.height() - top - (back ? 0 : kContactTabBarRoom)};
}

void ContactViewController::viewDidLoad() {
    SpeRefreshAndLoadViewController::viewDidLoad();
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setFont(ui::Font::boldSystem(20));
    setTitle(kTitle);
    removeBackBtn();
    // The bar's right end is the "更多" button's: the base's gear, which does nothing here, would lie under it.
    m_rightBtn->setHidden(true);
    m_currentIndex = 0;
    m_arrIndexTitle = contactTabIndexTitles();
    view()->setBackgroundColor(ui::Color::rgb(238, 238, 238));
}

// Runs on each appearance, so the contacts are refreshed also on the way back from a pushed
// screen.
void ContactViewController::viewWillAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewWillAppear(animated);
    // Visitors and users in the register state get the gate over the screen. The early return
    // skips the refresh and the title bar buttons, which are created on first use below.
    if (LoginUserUtil::isVisitor() || LoginUserUtil::isRegister()) {
        bgView_ = ServicePlanGateView::showOver(selfAs(this));
        return;
    }
    refreshContacts();
    const double width = ui::Screen::main().width();
    homeButton()->setFrame({width - 65, 20, 65, 38});
    const ui::Rect home = homeButton()->frame();
    // Leaves 15 points between the buttons. At width 375 the home button starts at 310, so this
    // one starts at 277.5 and ends at 295.
    searchButton()->setFrame({home.x() - 15 - 17.5, home.y(), 17.5, 17.5});
    // The search screen is not offered from the tab.
    searchButton()->setHidden(true);
}

// Makes good on a user info change noted by updateUserInfo, once the screen is in view.
void ContactViewController::viewDidAppear(bool animated) {
    SpeRefreshAndLoadViewController::viewDidAppear(animated);
    if (!needRefresh) {
        return;
    }
    // Cleared before the wait begins, so appearing again during the delay does not schedule a
    // second request.
    needRefresh = false;
    const std::weak_ptr<ContactViewController> weak = selfAs(this);
    // The account scope is taken now, not when the delay ends, so the task belongs to the account
    // that was current at scheduling. The weak pointer covers a screen closed in the meantime.
    os::dispatch_after(kRefreshDelay, AccountScope::current().bind([weak] {
        if (const auto screen = weak.lock()) {
            screen->requestData(true);
        }
    }));
}

void ContactViewController::viewDidDisappear(bool animated) {
    SpeRefreshAndLoadViewController::viewDidDisappear(animated);
    // Takes the view away and forgets it, so it is not still lying over the list when the user
    // returns.
    if (moreView_) {
        moreView_->removeFromSuperview();
        moreView_.reset();
    }
}

// A pushed screen goes back through the base. The tab asks its container for the side menu
// instead, and does nothing if the container is gone.
void ContactViewController::backBtnClicked() {
    if (needBack) {
        SpeRefreshAndLoadViewController::backBtnClicked();
    } else if (const auto container = m_delegate.lock()) {
        container->onShowSliderView();
    }
}

// Creates the button on first use and returns the same one afterwards. It has no frame of its own
// until viewWillAppear sets it.
const std::shared_ptr<ui::Button>& ContactViewController::homeButton() {
    if (!homeButton_) {
        homeButton_ = ui::make<ui::Button>();
        homeButton_->setTitle(kMoreTitle);
        homeButton_->setTitleColor(ui::Color::white());
        homeButton_->setTitleColor(ui::Color(1, 1, 1, 0.5), ui::ControlState::Highlighted);
        homeButton_->titleLabel()->setFont(ui::Font::system(16));
        // The screen keeps the button and the button keeps this action, so a strong pointer would
        // form a cycle.
        const std::weak_ptr<ContactViewController> weak = selfAs(this);
        homeButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto screen = weak.lock()) {
                screen->moreClicked();
            }
        });
        navigationBG->addSubview(homeButton_);
    }
    return homeButton_;
}

// Built on first use like homeButton. Its action stays attached while the button is hidden, so
// showing it is enough to offer the search again.
const std::shared_ptr<ui::Button>& ContactViewController::searchButton() {
    if (!searchButton_) {
        searchButton_ = ui::make<ui::Button>();
        searchButton_->setImage(ui::Image::named("search"));
        searchButton_->setAccessibilityLabel("搜索");
        const std::weak_ptr<ContactViewController> weak = selfAs(this);
        searchButton_->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (const auto screen = weak.lock()) {
                screen->searchClicked();
            }
        });
        navigationBG->addSubview(searchButton_);
    }
    return searchButton_;
}

void ContactViewController::moreClicked() {
    pushScreenNamed("ContactMoreViewController");
}

void ContactViewController::searchClicked() {
    pushScreenNamed("ContactSearchViewController");
}

// Creates the screen from its registered name, which spares this code the header of the target. If
// the registry yields no screen, or this one is not in a navigation controller, nothing happens.
void ContactViewController::pushScreenNamed(const char* className) {
    const auto screen = ui::ClassRegistry::shared().createController(className);
    if (screen && navigationController()) {
        navigationController()->pushViewController(screen, true);
    }
}

void ContactViewController::updateUserImageMethod() {
    // Without a stored address an empty text is passed on.
    updateUserImage(os::UserDefaults::standard()->stringForKey("userHeadImageUrl").value_or(""));
}

// Just marks the change, so several notices before the next appearance lead to a single request in
// viewDidAppear.
void ContactViewController::updateUserInfo() {
    needRefresh = true;
}

// Shows the tip over this screen's own view for the given number of seconds.
void ContactViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

}  // namespace lumesca
