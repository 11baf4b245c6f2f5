/*
 * Runs a four-tab container whose tabs are picked by a button strip or by swipes. Installing the
 * choosers builds the strip, sets the children, selects the starting tab and adds the gestures, in
 * that order. Button taps and swipes both end in selectTab, which keeps the selected child and the
 * marked button in step. The button tag, the title index and the child index are the same number,
 * 0 to 3, and the code relies on that throughout.
 */
#include "homework/ModelTabController.h"

#include "homework/ChooseModeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Gestures.h"
#include "platform/ui/Screen.h"

namespace lumesca {

LUMESCA_REGISTER_CLASS(ModelTabController)

namespace {

// Indexed by button tag, so the order has to match the children as installed: v4, v2, v3, v1.
constexpr const char* kModelTabTitles[ModelTabController::kTabCount] = {"作业", "通知", "评语", "办公短信"};

std::shared_ptr<ui::ViewController> modelTabManagementChooser(const char* type) {
    auto chooser = ui::make<ChooseModeViewController>();
    chooser->initWithTemplateType(type);
    chooser->setIsmanage(ChooseModeViewController::kManage);
    return chooser;
}

}  // namespace

void ModelTabController::init() {
    ui::TabBarController::init();
    // The arguments follow the V1 to V4 order, not the tab order: the homework chooser goes in
    // last, as V4, and becomes tab 0, which the final 0 selects.
    initwithV1_V2_V3_V4_index(modelTabManagementChooser(TemplateListDTO::kOfficeMessageType),
                              modelTabManagementChooser(TemplateListDTO::kNoticeType),
                              modelTabManagementChooser(TemplateListDTO::kRemarkType),
                              modelTabManagementChooser(TemplateListDTO::kHomeworkType), 0);
}

void ModelTabController::initwithV1_V2_V3_V4_index(std::shared_ptr<ui::ViewController> v1,
                                                   std::shared_ptr<ui::ViewController> v2,
                                                   std::shared_ptr<ui::ViewController> v3,
                                                   std::shared_ptr<ui::ViewController> v4, int index) {
    setTabBarHidden(true);
    // Has to come before selectTab, which dereferences all four buttons and brings the strip to
    // the front.
    buildStrip();
    setViewControllers({std::move(v4), std::move(v2), std::move(v3), std::move(v1)});
    selectTab(index);
    addSwipes();
}

void ModelTabController::buildStrip() {
    // init has already built a strip when a composer installs its own choosers, so the earlier one
    // is taken out of the view first.
    if (strip_) {
        strip_->removeFromSuperview();
    }
    const double width = ui::Screen::main().width();
    const double quarter = width / kTabCount;
    strip_ = ui::make<ui::View>(ui::Rect{0, kStripTop, width, kStripHeight});
    strip_->setBackgroundColor(ui::Color::white());
    int tag = 0;
    for (auto* slot : buttons()) {
        // On a screen 320 wide a quarter is 80, so tags 0 to 3 put the buttons at x 0, 80, 160 and
        // 240.
        auto button = ui::make<ui::Button>(ui::Rect{quarter * tag, 0, quarter, kStripHeight});
        button->setTag(tag);
        button->setTitle(kModelTabTitles[tag], ui::ControlState::Normal);
        button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::rgb(53, 195, 169), ui::ControlState::Selected);
        button->addTarget(std::static_pointer_cast<ModelTabController>(selfAs(this)), &ModelTabController::indexchange,
                          ui::ControlEvent::TouchUpInside);
        strip_->addSubview(button);
        *slot = std::move(button);
        ++tag;
    }
    view()->addSubview(strip_);
}

void ModelTabController::addSwipes() {
    // Recognizers left from an earlier install would also report the swipe, and one gesture could
    // then move two tabs.
    for (const auto& swipe : swipes_) {
        view()->removeGestureRecognizer(swipe);
    }
    swipes_.clear();
    for (const auto direction : {ui::SwipeDirection::Left, ui::SwipeDirection::Right}) {
        auto swipe = ui::make<ui::SwipeGestureRecognizer>();
        swipe->setDirection(direction);
        swipe->addTarget(std::static_pointer_cast<ModelTabController>(selfAs(this)), &ModelTabController::guestureswipe);
        view()->addGestureRecognizer(swipe);
        swipes_.push_back(std::move(swipe));
    }
}

void ModelTabController::selectTab(int index) {
    // An index outside 0 to 3 clears the marks but leaves the selected child as it was.
    if (index < 0 || index >= kTabCount) {
        for (auto* slot : buttons()) {
            (*slot)->setSelected(false);
        }
        return;
    }
    setSelectedIndex(static_cast<std::size_t>(index));
    int tag = 0;
    for (auto* slot : buttons()) {
        (*slot)->setSelected(tag == index);
        ++tag;
    }
    // The shown chooser's view goes in below the strip.
    view()->bringSubviewToFront(strip_);
}

void ModelTabController::indexchange(ui::Control& button) {
    const int tag = button.tag();
    // Filtered here because selectTab would unmark every button for such a tag.
    if (tag >= 0 && tag < kTabCount) {
        selectTab(tag);
    }
}

void ModelTabController::guestureswipe(ui::GestureRecognizer& gesture) {
    const auto* swipe = dynamic_cast<const ui::SwipeGestureRecognizer*>(&gesture);
    if (!swipe) {
        return;
    }
    // Counts from the selected child, not from the marked button: on tab 2 a left swipe gives 3,
    // and on tab 3 it does nothing.
    const int current = static_cast<int>(selectedIndex());
    if (swipe->direction() == static_cast<unsigned>(ui::SwipeDirection::Left) && current < kTabCount - 1) {
        selectTab(current + 1);
    } else if (swipe->direction() == static_cast<unsigned>(ui::SwipeDirection::Right) && current > 0) {
        selectTab(current - 1);
    }
}

}  // namespace lumesca
