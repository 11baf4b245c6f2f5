/*
 * Builds the logged-in screen as three layers, back to front: a background picture, the side menu,
 * and the main view holding the tab root's own navigation stack. Showing the menu means shrinking
 * the main view and moving it right; hiding it means putting the main view back over the menu. The
 * main view's position is the only record of which state holds, and the cover button and the
 * gestures are switched at the end of each animation to match. Taps in the menu arrive through its
 * delegate and push screens on the outer stack, above the whole container. Notices refresh the
 * name, avatar and rows, or end the session.
 */
#include "frame/SideslipViewController.h"

#include "courseshop/CourseShopScreenEntry.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "frame/MainTabBarViewController.h"
#include "frame/SideslipView.h"
#include "frame/XTNavigationController.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "profile/ProfileScreenEntry.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/PubllicMaskViewHelper.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(SideslipViewController)

namespace {

constexpr const char* kSideslipRegisteredNeedsPlanText = "尊敬的用户，该功能需要您开通Lattice才能使用。";

enum class SideslipMenuRow { MyBag, ClassNetwork, SwitchAccount, ChangePassword, VersionUpdate, Exit };

// The menu's rows in order, as the menu itself lists them.
std::optional<SideslipMenuRow> sideslipMenuRowAt(int row) {
    static constexpr SideslipMenuRow withClassNetwork[] = {
        SideslipMenuRow::MyBag,          SideslipMenuRow::ClassNetwork,  SideslipMenuRow::SwitchAccount,
        SideslipMenuRow::ChangePassword, SideslipMenuRow::VersionUpdate, SideslipMenuRow::Exit};
    static constexpr SideslipMenuRow withoutClassNetwork[] = {
        SideslipMenuRow::MyBag, SideslipMenuRow::SwitchAccount, SideslipMenuRow::ChangePassword,
        SideslipMenuRow::VersionUpdate, SideslipMenuRow::Exit};
    if (row < 0) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(row);
    // The same row number means different things in the two lists: row 2 is SwitchAccount with the
    // class-network row and ChangePassword without it, and row 5 is Exit with it and nothing
    // without it. The question is asked at each tap, so the menu on screen must have been built
    // under the same answer; LatticeChanged rebuilds it for that reason.
    if (SideslipView::hasClassNetworkRow()) {
        return index < std::size(withClassNetwork) ? std::optional(withClassNetwork[index]) : std::nullopt;
    }
    return index < std::size(withoutClassNetwork) ? std::optional(withoutClassNetwork[index]) : std::nullopt;
}

}  // namespace

SideslipViewController::~SideslipViewController() {
    // Given as a bare address, because no shared pointer to this object can be made any more once
    // its destructor runs.
    os::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
}

void SideslipViewController::setMainViewController(std::shared_ptr<ui::ViewController> main) {
    // The callbacks hold the container weakly, so being registered does not keep it alive; a
    // notice that comes after its end does nothing.
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    followOwner("UpdateUseName", nullptr, [weak](const nlohmann::json& changed) {
        if (auto container = weak.lock()) {
            container->updateUseName({.name = "UpdateUseName", .userInfo = changed});
        }
    });
    // A class-network plan the server opened (its owner stores it and announces it): the menu's rows follow.
    followOwner("LatticeChanged", nullptr, [weak](const nlohmann::json&) {
        if (auto container = weak.lock()) {
            container->LatticeChanged();
        }
    });

    mainViewController_ = std::move(main);
    // Null when the main controller is of another type; the container then works without a tab bar
    // delegate.
    tabbarControl_ = std::dynamic_pointer_cast<MainTabBarViewController>(mainViewController_);
    if (tabbarControl_) {
        tabbarControl_->setM_delegate(std::weak_ptr<MainTabBarViewControllerDelegate>(selfAs(this)));
    }
    // Without a main controller mainControl_ stays null, mainView() returns null, and the methods
    // that move the main view return at once.
    if (mainViewController_) {
        mainControl_ = ui::make<XTNavigationController>(mainViewController_);
    }

    // The order of the addSubview calls below is the stacking order: background first, then the
    // menu, then the main view, which hides both while it is in place.
    const ui::Rect screen = ui::Screen::main().bounds();
    backgroundImageView_ = ui::make<ui::ImageView>(screen);
    backgroundImageView_->setImage(ui::Image::named("slideBackImage"));
    view()->addSubview(backgroundImageView_);

    buildMenu();
    view()->addSubview(leftView_);

    if (mainControl_) {
        addChildViewController(mainControl_);
        view()->addSubview(mainControl_->view());
        mainControl_->didMoveToParentViewController(this);
        // Must come after mainControl_ is set, since it uses mainView() without a null check. It
        // leaves the gestures off until the menu is shown.
        attachMainViewGestures();
    }
}

void SideslipViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    followOwner("UpdateUseImage", nullptr, [this](const nlohmann::json&) { updateUserImageMethod(); });
    // The notices that end a session end this container's account only: once it has left, the container
    // still closing (its pop under way) must not take another road nor lay an alert over the login screen.
    const AccountScope account = AccountScope::current();
    observeNotification("PoPToLogin", account.bind([this](const os::Notification&) { popToLogin(); }));
    observeNotification("KEY_RELOGIN_ACCOUNT_USED",
                        account.bind([this](const os::Notification&) { forceLogout(); }));
    observeNotification("TOKEN_OUTDATE",
                        account.bind([this](const os::Notification&) { forceLogoutForTokenTimeout(); }));
    view()->setBackgroundColor(ui::Color::rgb(244, 244, 246));
}

void SideslipViewController::buildMenu() {
    leftView_ = ui::make<SideslipView>(ui::Screen::main().bounds());
    leftView_->setTransform(ui::AffineTransform::scale(1, 1));
    // The container owns the menu, so the menu refers back to it only weakly; a strong reference
    // would keep both alive for good.
    leftView_->setDelegate(std::weak_ptr<sideslipViewDelegate>(selfAs(this)));
}

std::shared_ptr<ui::View> SideslipViewController::mainView() const {
    // The navigation stack's view, not the tab root's, so whatever is pushed inside that stack
    // moves and shrinks with it.
    return mainControl_ ? mainControl_->view() : nullptr;
}

// ---- The menu ----

void SideslipViewController::showLeftView() {
    const auto main = mainView();
    if (!main) {
        return;
    }
    const double width = ui::Screen::main().width();
    // The animation keeps the menu it started with, even if LatticeChanged replaces leftView_
    // meanwhile.
    const auto menu = leftView_;
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    ui::View::animate(
        kMenuAnimationDuration,
        [main, menu, width] {
            // Scaled first and moved second, so the offset itself is not shrunk: on a 320-point
            // screen the main view is drawn 272 points wide and its translation is 0.6 * 320 =
            // 192.
            main->setTransform(ui::AffineTransform::scale(kMenuShownScale, kMenuShownScale)
                                   .concat(ui::AffineTransform::translation(kMenuShownOffset * width, 0)));
            menu->setAlpha(1);
            menu->setTransform(ui::AffineTransform::scale(1, 1));
        },
        [weak, main](bool) {
            auto container = weak.lock();
            if (!container) {
                return;
            }
            container->setMainViewGesturesEnabled(true);
            // showLeftView can run while the menu is already shown, for example when a drag
            // settles there; the tag keeps a second cover from being stacked on the first.
            if (main->viewWithTag(kMainViewCoverTag)) {
                return;
            }
            // A clear button over the whole main view takes the touches meant for the screens
            // below it and closes the menu instead. It is sized by bounds, which are in the main
            // view's own coordinates, so it shrinks and moves along with it.
            auto cover = ui::make<ui::Button>(main->bounds());
            cover->setBackgroundColor(ui::Color::clear());
            cover->setTag(kMainViewCoverTag);
            cover->setAccessibilityLabel("关闭菜单");
            cover->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
                if (auto shown = weak.lock()) {
                    shown->showMainView();
                }
            });
            main->addSubview(cover);
        });
}

void SideslipViewController::showMainView() {
    const auto main = mainView();
    if (!main) {
        return;
    }
    const auto menu = leftView_;
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    ui::View::animate(
        kMenuAnimationDuration,
        [main, menu] {
            main->setTransform(ui::AffineTransform::identity());
            // Back in place also after the right side was shown, which moved the main view's centre.
            main->setCenter(ui::Screen::main().bounds().center());
            menu->setAlpha(kMenuHiddenAlpha);
            menu->setTransform(ui::AffineTransform::scale(kMenuHiddenScale, kMenuHiddenScale));
        },
        [weak](bool) {
            if (auto container = weak.lock()) {
                container->removeMainViewCover();
            }
        });
}

void SideslipViewController::removeMainViewCover() {
    setMainViewGesturesEnabled(false);
    const auto main = mainView();
    // A search by tag also looks at the view it starts from, so the main view itself is ruled out
    // before anything is removed.
    if (auto cover = main ? main->viewWithTag(kMainViewCoverTag) : nullptr; cover && cover != main) {
        cover->removeFromSuperview();
    }
}

bool SideslipViewController::isMenuShown() const {
    const auto main = mainView();
    // The cast drops fractions, so an offset of 0.9 still counts as in place. Any whole point
    // either way counts as shown, including the leftward shift of showRighView, so onShowLeftView
    // then brings the main view back.
    return main && static_cast<long>(main->frame().origin.x) != 0;
}

void SideslipViewController::onShowLeftView() {
    if (isMenuShown()) {
        showMainView();
    } else {
        showLeftView();
    }
}

void SideslipViewController::onBackAnaShowSliderView() {
    if (auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    // The delay gives the pop a head start. The task is bound to the current account, so it does
    // not open the menu of a container whose account has been left in the meantime.
    os::dispatch_after(kShowMenuAfterPopDelay, AccountScope::current().bind([weak] {
        if (auto container = weak.lock()) {
            container->showLeftView();
        }
    }));
}

void SideslipViewController::onResetY() {
    if (const auto main = mainView()) {
        main->setFrame(ui::Screen::main().bounds());
    }
}

void SideslipViewController::sideslipViewTableView_didSelectRowAtIndexPath(ui::TableView& /*tableView*/,
                                                                           const ui::IndexPath& indexPath) {
    // The menu closes before the row is looked up, so it closes for refused and unknown rows too.
    showMainView();
    const auto row = sideslipMenuRowAt(indexPath.row);
    if (!row) {
        return;
    }
    switch (*row) {
        case SideslipMenuRow::MyBag:
            pushFromMenu("KXMyBagMainVC", true);
            break;
        case SideslipMenuRow::ClassNetwork:
            if (LoginUserUtil::isVisitor()) {
                showTip(SideslipView::kNotForVisitorsText, 2);
            } else if (LoginUserUtil::isRegister()) {
                showTip(kSideslipRegisteredNeedsPlanText, 2);
            } else if (auto page = ui::ClassRegistry::shared().createController("ClassNetViewController")) {
                // The user type is handed over before the push, so the page has it before it is
                // shown. A page that is no ProfileScreenEntry is pushed without it.
                if (auto entry = std::dynamic_pointer_cast<ProfileScreenEntry>(page)) {
                    entry->setType(LoginUserUtil::userType());
                }
                if (auto navigation = navigationController()) {
                    navigation->pushViewController(page, true);
                }
            }
            break;
        case SideslipMenuRow::SwitchAccount:
            logoutBtnClicked();
            break;
        case SideslipMenuRow::ChangePassword:
            if (LoginUserUtil::isVisitor() || LoginUserUtil::isRegister()) {
                showTip(SideslipView::kNotForVisitorsText, 1);
            } else {
                pushFromMenu("ChangePwdViewController", true);
            }
            break;
        case SideslipMenuRow::VersionUpdate:
            checkVersionUpdate();
            break;
        case SideslipMenuRow::Exit:
            showExitTip();
            break;
    }
}

void SideslipViewController::settingBtnActionDelegate(ui::Button* button) {
    if (!button) {
        return;
    }
    // The tag alone tells the three bottom buttons apart, so it must match the one given when the
    // menu makes them. Unlike a row, a button does not call showMainView: the menu is still open
    // when the pushed screen is popped.
    switch (button->tag()) {
        case 0:
            if (LoginUserUtil::isRegister()) {
                showTip(SideslipView::kNotForVisitorsText, 1);
            } else {
                pushFromMenu("EditDetailViewController", false);
            }
            break;
        case 1:
            pushFromMenu("FeedbackViewController", false);
            break;
        case 2:
            pushFromMenu("AbouViewController", false);
            break;
        default:
            break;
    }
}

void SideslipViewController::pushFromMenu(const std::string& className, bool fromSide) {
    auto screen = ui::ClassRegistry::shared().createController(className);
    auto navigation = navigationController();
    // A class name the registry cannot create is dropped silently, so a mistyped or unregistered
    // name shows up only as a tap that does nothing.
    if (!screen || !navigation) {
        return;
    }
    // The two casts are independent: a screen may take the delegate, the side flag, both or
    // neither. Both are set before the push, so they are in place before the screen appears.
    if (fromSide) {
        if (auto base = std::dynamic_pointer_cast<BaseViewController>(screen)) {
            base->m_delegate = std::weak_ptr<BaseViewControllerDelegate>(selfAs(this));
            base->fromSide = true;
        }
        if (auto entry = std::dynamic_pointer_cast<CourseShopScreenEntry>(screen)) {
            entry->setFromSide(true);
        }
    }
    navigation->pushViewController(screen, true);
}

void SideslipViewController::sideslipViewImageExViewDidOkDelegate(
    const std::shared_ptr<ui::Object>& /*object*/) {
    LOG_DEBUG("我的头像");
}

void SideslipViewController::showTip(const std::string& text, int seconds) {
    PubllicMaskViewHelper::showTipViewWith_inSuperView_withDuration(text, view(), seconds);
}

// ---- Notifications ----

void SideslipViewController::updateUseName(const os::Notification& notification) {
    // Null until setMainViewController has built the menu.
    if (leftView_) {
        leftView_->userNickName()->setText(stringForKey(notification.userInfo, "name"));
    }
}

void SideslipViewController::updateUserImageMethod() {
    if (!leftView_) {
        return;
    }
    // The notice's own data is ignored and the address is read from the user defaults, so whoever
    // announces a new avatar must store it there first. With none stored, an empty IconPicture is
    // passed.
    const auto url = os::UserDefaults::standard()->stringForKey(kHeadImageUrlKey);
    leftView_->avatarImageView()->setNewImage_WithSpeWith_withDefaultImg(
        url ? IconPicture(*url) : IconPicture(), 2, std::nullopt);
}

// The menu is built anew so that its rows follow the new plan state; it goes back below the main view.
void SideslipViewController::LatticeChanged() {
    if (leftView_) {
        leftView_->removeFromSuperview();
    }
    buildMenu();
    // Inserting below needs the main view to be a direct child of this view. A plain addSubview
    // would put the new menu on top and hide the main view, even with the menu closed.
    if (const auto main = mainView(); main && main->superview() == view()) {
        view()->insertSubviewBelow(leftView_, main);
    } else {
        view()->addSubview(leftView_);
    }
}

}  // namespace lumesca
