#include <algorithm>
#include <cmath>

#include "frame/SideslipView.h"
#include "frame/SideslipViewController.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

// The menu's share of a drag: over this many points (on a 320-point screen) the main view goes from its
// place to the shown menu's scale.
constexpr double kSideslipDragSpan = 200;
constexpr double kSideslipDragNarrowestScreen = 320;
// Past this share of the screen's width, a lifted finger leaves the menu shown.
constexpr double kSideslipSettleShare = 0.5;

// The step of the menu's look a drag of `translation` points reaches: from 1 (hidden) towards 0.8 (shown)
// while the finger goes right, back towards 1 while it goes left, over `span` points; a main view already at
// that end keeps the end.
double sideslipDragScale(bool towardsMenu, double translation, double widthRatio, double span) {
    const double range = 1 - SideslipViewController::kMenuHiddenScale;
    if (towardsMenu) {
        return widthRatio <= SideslipViewController::kMenuHiddenScale
                   ? SideslipViewController::kMenuHiddenScale
                   : std::max(1 - range * translation / span, SideslipViewController::kMenuHiddenScale);
    }
    return widthRatio >= 1
               ? 1.0
               : std::min(SideslipViewController::kMenuHiddenScale + range * std::abs(translation) / span,
                          1.0);
}

ui::AffineTransform sideslipMainTransform(double scale, double offsetX) {
    return ui::AffineTransform::scale(scale, scale).concat(ui::AffineTransform::translation(offsetX, 0));
}

}  // namespace

void SideslipViewController::attachMainViewGestures() {
    const auto main = mainView();
    const auto self = selfAs(this);
    pan_ = ui::make<ui::PanGestureRecognizer>();
    pan_->addTarget(self, &SideslipViewController::handlePan);
    pan_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
    main->addGestureRecognizer(pan_);
    sideslipTapGes_ = ui::make<ui::TapGestureRecognizer>();
    sideslipTapGes_->addTarget(self, &SideslipViewController::handeTap);
    main->addGestureRecognizer(sideslipTapGes_);
    setMainViewGesturesEnabled(false);
}

void SideslipViewController::setMainViewGesturesEnabled(bool enabled) {
    if (pan_) {
        pan_->setEnabled(enabled);
    }
    if (sideslipTapGes_) {
        sideslipTapGes_->setEnabled(enabled);
    }
}

void SideslipViewController::handlePan(ui::GestureRecognizer& recognizer) {
    auto* panning = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    const auto main = mainView();
    if (!panning || !main || !leftView_) {
        return;
    }
    using Direction = Drag::Direction;
    const double width = ui::Screen::main().width();
    const double translation = panning->translationInView().x;
    const ui::GestureState state = recognizer.state();
    // The main view moves under the finger, so the finger's place on the screen is where it came down plus
    // how far it has moved.
    if (state == ui::GestureState::Began) {
        drag_.fingerDownX = recognizer.locationInView(view().get()).x - translation;
        drag_.direction = Direction::None;
        drag_.startX = drag_.fingerDownX + translation;
        drag_.lastLocalX = drag_.startX;
        return;
    }
    const double position = drag_.fingerDownX + translation;
    const double widthRatio = main->frame().width() / width;
    if (state == ui::GestureState::Changed && position != drag_.lastLocalX) {
        const Direction now = position > drag_.lastLocalX ? Direction::Right : Direction::Left;
        if (now != drag_.direction) {
            drag_.direction = now;
            drag_.startX = position;
            drag_.viewScale = widthRatio;
        }
    }
    drag_.scalef += translation * speedf_;
    if (drag_.direction != Direction::None) {
        const double scale = sideslipDragScale(drag_.direction == Direction::Right, translation, widthRatio,
                                               width / kSideslipDragNarrowestScreen * kSideslipDragSpan);
        // From the hidden menu's look at 1 to the shown menu's at 0.8.
        leftView_->setAlpha(4.2 - 4 * scale);
        leftView_->setTransform(ui::AffineTransform::scale(1.8 - scale, 1.8 - scale));
    }
    sideShowWithX_startPt_showSide(position, drag_.startX, drag_.direction == Direction::Right);
    drag_.lastLocalX = position;
    // A drag the system takes settles as one let go: the main view never stays half way.
    if (state == ui::GestureState::Ended || state == ui::GestureState::Cancelled) {
        if (main->frame().origin.x > kSideslipSettleShare * width) {
            showLeftView();
        } else {
            showMainView();
        }
    }
}

void SideslipViewController::sideShowWithX_startPt_showSide(double x, double /*startX*/, bool /*showSide*/) {
    const auto main = mainView();
    if (!main || !leftView_) {
        return;
    }
    const double width = ui::Screen::main().width();
    const double offsetX =
        std::clamp(main->transform().tx + (x - drag_.lastLocalX), 0.0, kMenuShownOffset * width);
    // From full size in place to the shown menu's scale at the shown menu's offset.
    const double scale =
        std::clamp(1 - offsetX * (1 - kMenuShownScale) / (kMenuShownOffset * width), kMenuHiddenScale, 1.0);
    main->setTransform(sideslipMainTransform(scale, offsetX));
    leftView_->setTransform(ui::AffineTransform::scale(1.85 - scale, 1.85 - scale));
    // Always past 1: the menu shows fully opaque while it is dragged into view.
    leftView_->setAlpha(0.85 + scale * 0.8 / 0.15);
    drag_.lastScale = scale;
    drag_.lastOffsetX = offsetX;
}

bool SideslipViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // The container holds the tab root for as long as the account is logged in: a swipe back from it would
    // show the login screen under a session still on. Only a logout leaves it.
    if (const auto stack = navigationController();
        stack && &recognizer == stack->interactivePopGestureRecognizer().get()) {
        return false;
    }
    const auto* panning = dynamic_cast<const ui::PanGestureRecognizer*>(&recognizer);
    const auto dragged = recognizer.view();
    if (panning && dragged && panning->translationInView().x <= 0 &&
        static_cast<long>(dragged->frame().origin.x) == 0) {
        return false;
    }
    return BaseViewController::gestureRecognizerShouldBegin(recognizer);
}

void SideslipViewController::handeTap(ui::GestureRecognizer& recognizer) {
    const auto tapped = recognizer.view();
    if (recognizer.state() != ui::GestureState::Ended || !tapped || !leftView_) {
        return;
    }
    const auto menu = leftView_;
    std::weak_ptr<SideslipViewController> weak = selfAs(this);
    ui::View::animate(
        kMenuAnimationDuration,
        [tapped, menu] {
            tapped->setTransform(ui::AffineTransform::identity());
            tapped->setCenter(ui::Screen::main().bounds().center());
            menu->setTransform(ui::AffineTransform::scale(kMenuHiddenScale, kMenuHiddenScale));
        },
        // The menu is hidden again: what covered the main view while it showed goes with it.
        [weak](bool) {
            if (auto container = weak.lock()) {
                container->removeMainViewCover();
            }
        });
    drag_.scalef = 0;
}

void SideslipViewController::showRighView() {
    const auto main = mainView();
    if (!main) {
        return;
    }
    const double height = ui::Screen::main().height();
    ui::View::animate(kMenuAnimationDuration, [main, height] {
        main->setTransform(ui::AffineTransform::scale(kRightSideScale, kRightSideScale));
        main->setCenter({kRightSideCenterX, height / 2});
    });
}

}  // namespace lumesca
