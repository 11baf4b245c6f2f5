/*
 * Lays the classes out as buttons in a scrolling grid below a title bar. Everything is built once
 * in init from the list and index given to the constructor, so a changed list needs a new panel. A
 * button carries its place in groups_ as its tag, and selectBtnClciekd turns that tag back into
 * the group for the delegate. Both a pick and the close button end in closeWithAnimation.
 */
#include "contacts/SelectContactSubCategoryView.h"

#include <algorithm>
#include <cmath>

#include "foundation/ADTIMGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace lumesca {
namespace {

constexpr double kPickerBarHeight = 40;
constexpr double kPickerButtonHeight = 30;

}  // namespace

// currentIndex counts from 0 in groups and is only compared, never used to read the list, so a
// value such as -1 simply frames no button.
SelectContactSubCategoryView::SelectContactSubCategoryView(ui::Rect frame, Groups groups, std::int64_t currentIndex)
    : ui::View(frame), groups_(std::move(groups)), currentIndex_(currentIndex) {}

void SelectContactSubCategoryView::init() {
    ui::View::init();
    const double width = ui::Screen::main().width();
    setBackgroundColor(ui::Color::rgb(243, 243, 241));

    auto bar = ui::make<ui::View>(ui::Rect{0, 0, width, kPickerBarHeight});
    bar->setBackgroundColor(ui::Color::rgb(239, 237, 235));
    auto title = ui::make<ui::Label>(ui::Rect{20, 10, width / 2, 20});
    title->setText(kTitle);
    title->setTextColor(ui::Color::gray());
    title->setTextAlignment(ui::TextAlignment::Left);
    bar->addSubview(title);
    auto divider = ui::make<ui::View>(ui::Rect{width - 40.5, 0, 0.5, kPickerBarHeight});
    divider->setBackgroundColor(ui::Color::gray());
    divider->setAlpha(0.5);
    bar->addSubview(divider);
    auto close = ui::make<ui::Button>(ui::Rect{width - 40, 0, 40, 40});
    close->setImage(ui::Image::named("icon_arrow_top"));
    close->setAccessibilityLabel("收起");
    close->setImageEdgeInsets({10, 10, 10, 10});
    // The handlers are owned by buttons inside this panel, so they hold it weakly to avoid a
    // cycle.
    const std::weak_ptr<SelectContactSubCategoryView> weak = selfAs(this);
    close->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (const auto panel = weak.lock()) {
            panel->closeBtnClicked();
        }
    });
    bar->addSubview(close);
    addSubview(bar);

    scrollView_ = ui::make<ui::ScrollView>(
        ui::Rect{0, kPickerBarHeight, frame().width(), frame().height() - kPickerBarHeight});
    // Four columns need five gaps of 20, hence the 100. At a width of 320 a button is 55 wide, and
    // the columns start at 20, 95, 170 and 245.
    const double buttonWidth = std::floor((width - 100) / kColumns);
    double bottom = 0;
    for (std::size_t k = 0; k < groups_.size(); ++k) {
        // A class listed twice takes the place of its first listing.
        const auto first = static_cast<std::size_t>(std::find(groups_.begin(), groups_.end(), groups_[k]) - groups_.begin());
        const double column = static_cast<double>(first % kColumns);
        const double line = static_cast<double>(first / kColumns);
        auto button = ui::make<ui::Button>(
            ui::Rect{(buttonWidth + 20) * column + 20, line * 50 + 20, buttonWidth, kPickerButtonHeight});
        button->setBackgroundColor(ui::Color::white());
        // A null entry still gets a button, with an empty title, and picking it passes null to the
        // delegate.
        button->setTitle(groups_[k] ? groups_[k]->m_strGroupName : std::string());
        button->setTitleColor(ui::Color::black());
        button->titleLabel()->setFont(ui::Font::system(11));
        button->titleLabel()->setNumberOfLines(0);
        button->setTag(static_cast<int>(first));
        button->setCornerRadius(3);
        button->setBorderWidth(1);
        button->setBorderColor(static_cast<std::int64_t>(first) == currentIndex_ ? ui::Color::rgb(53, 195, 169)
                                                                                : ui::Color::rgb(227, 225, 221));
        button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (const auto panel = weak.lock()) {
                panel->selectBtnClciekd(sender);
            }
        });
        scrollView_->addSubview(button);
        // Five classes fill two lines; the second ends at 100, so the content is 120 high. With no
        // classes it is 20.
        bottom = std::max(bottom, button->frame().maxY());
    }
    scrollView_->setContentSize({scrollView_->frame().width(), bottom + 20});
    addSubview(scrollView_);
}

void SelectContactSubCategoryView::selectBtnClciekd(ui::Control& sender) {
    // A negative tag becomes a huge unsigned number, which the range check below turns away.
    const auto index = static_cast<std::size_t>(sender.tag());
    if (const auto delegate = m_delegate.lock(); delegate && index < groups_.size()) {
        delegate->onSelectedGroup(groups_[index]);
    }
    // Runs even when the delegate is gone or the index is out of range, so a tap always closes the
    // panel.
    closeWithAnimation();
}

void SelectContactSubCategoryView::closeBtnClicked() {
    closeWithAnimation();
}

// The parent may hold the last lasting reference. The button handlers keep their locked pointer
// until they return, so the panel outlives this call. The frame stays moved, so showing the same
// panel again needs a new frame.
void SelectContactSubCategoryView::closeWithAnimation() {
    ui::Rect moved = frame();
    moved.origin.y -= ui::Screen::main().height() / 2;
    setFrame(moved);
    removeFromSuperview();
}

}  // namespace lumesca
