/*
 * Shows full-screen introduction pictures side by side in a paging scroller, with dots that follow
 * the page at rest. The screen's pixel size picks which set of pictures is loaded. The start
 * button and a long pull past the last page both end in leaveIntroduction, which stores the seen
 * mark before it goes back to the login screen. viewDidLoad must have run before the scroll
 * callbacks, since they use the dots made there.
 */
#include "frame/NewFeatureViewController.h"

#include <cmath>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "foundation/AccountScope.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(NewFeatureViewController)

const char* NewFeatureViewController::pageSizeToken() {
    // Points times scale gives pixels: 375 x 667 points at scale 2 is 750 x 1334, hence "4.7". The
    // comparisons are exact and take width before height, so a size that is not listed, or one
    // with its sides swapped, falls through to "5".
    const ui::Screen& screen = ui::Screen::main();
    const double width = screen.width() * screen.scale();
    const double height = screen.height() * screen.scale();
    if (width == 640 && height == 960) {
        return "3.5";
    }
    if (width == 640 && height == 1136) {
        return "4";
    }
    if (width == 750 && height == 1334) {
        return "4.7";
    }
    if ((width == 1125 && height == 2001) || (width == 1242 && height == 2208)) {
        return "5.5";
    }
    return "5";
}

void NewFeatureViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
    }
    const ui::Rect screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(ui::Color::white());
    view()->addSubview(ui::make<ui::ImageView>(screen));

    m_scroller_ = ui::make<ui::ScrollView>(screen);
    m_scroller_->setBackgroundColor(ui::Color::clear());
    m_scroller_->setDelegate(selfAs(this));
    // With a width of 375 the content is 1125 wide, and paging lets it rest at 0, 375 and 750. The
    // leaving distance and the dot arithmetic below both count on pages exactly one screen wide.
    m_scroller_->setContentSize({screen.width() * kPageCount, screen.height()});
    m_scroller_->setPagingEnabled(true);
    m_scroller_->setShowsHorizontalScrollIndicator(false);
    m_scroller_->setShowsVerticalScrollIndicator(false);
    view()->addSubview(m_scroller_);

    const char* token = pageSizeToken();
    for (int number = 1; number <= kPageCount; ++number) {
        // Picture names count from 1 but positions from 0: page 2 with token "4.7" loads
        // welcome_4.7_2.jpg and starts one screen width in.
        auto page = ui::make<ui::ImageView>(
            ui::Rect{(number - 1) * screen.width(), 0, screen.width(), screen.height()});
        page->setUserInteractionEnabled(true);
        page->setImage(ui::Image::named(fmt::format("welcome_{}_{}.jpg", token, number)));
        if (number == kPageCount) {
            auto start = ui::make<ui::Button>(ui::Rect{80, screen.height() - 60, screen.width() / 2, 40});
            start->setBackgroundColor(ui::Color::clear());
            start->setAccessibilityIdentifier("startBtn");
            start->setAccessibilityLabel("开始使用");
            // The button lives inside this controller's own view tree, so a strong pointer in its
            // action would keep the controller alive in a cycle.
            start->addAction(ui::ControlEvent::TouchUpInside,
                             [weak = std::weak_ptr(selfAs(this))](ui::Control&) {
                                 if (auto pages = weak.lock()) {
                                     pages->startBtnClicked();
                                 }
                             });
            page->addSubview(start);
        }
        m_scroller_->addSubview(page);
    }

    m_page_ = ui::make<ui::PageControl>(ui::Rect{(screen.width() - 80) / 2, screen.height() - 40, 80, 20});
    m_page_->setBackgroundColor(ui::Color::clear());
    m_page_->setNumberOfPages(kPageCount);
    m_page_->setPageIndicatorTintColor(ui::Color::white());
    m_page_->setCurrentPageIndicatorTintColor(ui::Color::rgb(21, 131, 172));
    // The dots only show where the pages are (a tap on them would move a dot, never the pages), and they
    // lie over the lower half of the last page's start button: a tap there belongs to the button.
    m_page_->setUserInteractionEnabled(false);
    // Added to the view and not to the scroller, so the dots stay in place while the pages move
    // beneath them.
    view()->addSubview(m_page_);
}

void NewFeatureViewController::leaveIntroduction() {
    os::UserDefaults::standard()->setObject(kFirstLaunchKey, kSeenValue);
    os::UserDefaults::standard()->synchronize();
    // Back to the login screen at the root, under these pages, whichever way out was taken: a second one
    // made here would lie over it, and both would take what a registration or a new password hands them.
    AccountScope::leaveToLogin(AccountScope::Road::FirstLaunchPagesDone);
}

void NewFeatureViewController::startBtnClicked() {
    leaveIntroduction();
}

// The last page rests at twice the width, so only a pull beyond the end can pass this test. At
// width 375 the limit is 770 and both sides are cut to whole points, so release at 771 leaves and
// release at 770 does not. Swipes between pages stay at or below 750.
void NewFeatureViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    const double width = ui::Screen::main().width();
    if (static_cast<long>(scrollView.contentOffset().x) > static_cast<long>(width * 2 + 20)) {
        leaveIntroduction();
    }
}

// Finds the page nearest to the resting offset: subtracting half a width before the floor moves
// the change to the midpoint. At width 375, offset 0 gives floor(-0.5) + 1 = 0, and offset 750
// gives floor(1.5) + 1 = 2.
void NewFeatureViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = ui::Screen::main().width();
    m_page_->setCurrentPage(static_cast<int>(std::floor((scrollView.contentOffset().x - width / 2) / width)) +
                            1);
}

}  // namespace lumesca
