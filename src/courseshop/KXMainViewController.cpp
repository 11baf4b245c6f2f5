/*
 * Shows three pages side by side in a paging scroll view, below a menu that follows the scrolling,
 * with bag and search buttons in the navigation bar. viewDidLoad creates the buttons, the scroll
 * view, the menu and the pages in that order, and layoutPages then gives the scroll view and pages
 * their frames. While the user drags, the scroll callbacks move the menu's progress and hold back
 * its touches.
 */
#include "courseshop/KXMainViewController.h"

#include "courseshop/KXMyBagMainVC.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/LastTopicViewController.h"
#include "courseshop/SingleCoachViewController.h"
#include "foundation/ColorExpanded.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr double kPagerBarButtonInset = 15;

}  // namespace

LUMESCA_REGISTER_CLASS(KXMainViewController)

void KXMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(ColorExpanded::colorWithHexString("#DEDEDE").value_or(ui::Color::lightGray()));
    const double width = ui::Screen::main().width();
    // Placed from the right edge: on a width of 375 its x is 360 less the button's side.
    homeButton_ = addBarButton("kxshopping", "我的书包", width - kPagerBarButtonInset - kBarButtonSide,
                               &KXMainViewController::homeClicked);
    // Placed from the bag button's frame, so that button has to be created first.
    searchButton_ =
        addBarButton("search", "搜索", homeButton_->frame().x() - kPagerBarButtonInset - kBarButtonSide,
                     &KXMainViewController::searchClicked);
    sliderView_ = ui::make<ui::ScrollView>();
    sliderView_->setPagingEnabled(true);
    sliderView_->setBounces(false);
    sliderView_->setShowsHorizontalScrollIndicator(false);
    // Passed as a weak pointer: this controller holds the scroll view, and a strong one back would
    // keep both alive.
    sliderView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(selfAs(this)));
    view()->addSubview(sliderView_);
    menuView_ = LPPageViewMenu::initWithThemeColor(ui::Rect{0, kNavigationBarHeight, width, kMenuHeight},
                                                   ui::Color::rgb(53, 195, 169));
    menuView_->setBackgroundColor(ui::Color::white());
    menuView_->scollView = sliderView_;
    view()->addSubview(menuView_);
    menuView_->setLeftTitle("单科辅导");
    menuView_->setMidTitle("最后一讲");
    menuView_->setRightTitle("免费试看");
    setLeftViewController(ui::make<SingleCoachViewController>());
    setMidViewController(ui::make<LastTopicViewController>());
    setRightViewController(KXTableViewController::initWithTableStyle(KXTableViewController::kFreeTrialStyle));
    // Comes last because it reads the menu's frame and sizes pages that must already be in their
    // slots.
    layoutPages();
}

std::shared_ptr<ui::Button> KXMainViewController::addBarButton(const char* image, const char* spokenName,
                                                               double x,
                                                               void (KXMainViewController::*action)()) {
    // Centres the button 10 points below the bar's own middle: in a bar 64 high, at 42 instead of
    // 32.
    auto button = ui::make<ui::Button>(
        ui::Rect{x, (kNavigationBarHeight + 20 - kBarButtonSide) / 2, kBarButtonSide, kBarButtonSide});
    button->setImage(ui::Image::named(image));
    button->setAccessibilityLabel(spokenName);
    // The action holds the controller weakly, since the controller keeps the button and a strong
    // capture would form a cycle. A tap after the controller is gone does nothing.
    button->addAction(ui::ControlEvent::TouchUpInside,
                      [weak = std::weak_ptr<KXMainViewController>(selfAs(this)), action](ui::Control&) {
                          if (const auto pager = weak.lock()) {
                              ((*pager).*action)();
                          }
                      });
    // The buttons are subviews of the bar background, so it has to accept touches for taps to
    // reach them.
    navigationBG->setUserInteractionEnabled(true);
    navigationBG->addSubview(button);
    return button;
}

void KXMainViewController::setPage(int position, std::shared_ptr<ui::ViewController> page) {
    // at() throws for a position outside the slots, and a negative one becomes a huge index and
    // throws too. Before the scroll view exists the page is only stored; its frame comes from
    // layoutPages.
    pages_.at(static_cast<std::size_t>(position)) = page;
    if (sliderView_ && page) {
        addChildViewController(page);
        sliderView_->addSubview(page->view());
    }
}

void KXMainViewController::layoutPages() {
    const double width = view()->bounds().width();
    menuView_->width = width;
    // The pages take the height below the menu: with the menu ending at 104 in a view 667 high,
    // they get 563.
    const double top = menuView_->frame().maxY();
    const double height = view()->bounds().height() - top;
    sliderView_->setFrame({0, top, width, height});
    // Three page widths even when a slot is empty. For a width of 375 the content is 1125 wide and
    // the pages start at 0, 375 and 750.
    sliderView_->setContentSize({3 * width, height});
    for (std::size_t index = 0; index < pages_.size(); ++index) {
        if (pages_[index]) {
            pages_[index]->view()->setFrame({width * static_cast<double>(index), 0, width, height});
        }
    }
}

void KXMainViewController::searchClicked() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(
            KXTableViewController::initWithTableStyle(KXTableViewController::kSearchStyle), true);
    }
}

void KXMainViewController::homeClicked() {
    if (const auto navigation = navigationController()) {
        navigation->pushViewController(ui::make<KXMyBagMainVC>(), true);
    }
}

void KXMainViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    menuView_->animateViewProgress(scrollView.contentOffset());
}

void KXMainViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Keeps a menu tap from competing with the drag for the scroll position.
    menuView_->setUserInteractionEnabled(false);
}

void KXMainViewController::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    // Touches return as soon as the finger lifts, whether or not the scroll view is still slowing
    // down.
    menuView_->setUserInteractionEnabled(true);
}

}  // namespace lumesca
