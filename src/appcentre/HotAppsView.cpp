/*
 * Draws a capped list of apps as buttons under a title bar and passes taps to the delegate. Data
 * is loaded only when the source is set: title and raw apps are read at once, cut, parsed and laid
 * out. Buttons are reused between loads, and a button's tag is 100 plus its index in data_, which
 * is how a tap finds its app. init has to run before the setters that touch the title bar.
 */
#include "appcentre/HotAppsView.h"

#include <nlohmann/json.hpp>

#include "appcentre/AppButton.h"
#include "appcentre/SubTitleView.h"
#include "platform/ui/Screen.h"

namespace lumesca {

HotAppsView::HotAppsView(ui::Rect frame, std::string type, bool needMore)
    : View(frame), type_(std::move(type)), needMore_(needMore) {}

void HotAppsView::init() {
    View::init();
    setBackgroundColor(ui::Color::white());
    // The grid owns the title bar, which keeps this callback; a strong pointer here would keep
    // both alive for good.
    std::weak_ptr<HotAppsView> weak = selfAs(this);
    topView_ = ui::make<SubTitleView>(
        ui::Rect{0, 0, frame().width(), kTitleBarHeight}, std::string(), kMoreTitle,
        [weak] {
            if (const auto grid = weak.lock()) {
                grid->moreTapped();
            }
        },
        needMore_);
    topView_->moreButton()->setAccessibilityLabel("更多应用");
    addSubview(topView_);
}

void HotAppsView::setNeedMore(bool needMore) {
    needMore_ = needMore;
    topView_->setNeedMore(needMore_);
}

void HotAppsView::setDatasource(std::weak_ptr<HotAppsDatasource> datasource) {
    datasource_ = std::move(datasource);
    // Cleared first, so a source that has already gone leaves an empty grid instead of the old
    // apps.
    data_.clear();
    if (const auto source = datasource_.lock()) {
        topView_->setTitle(source->titleOfAppsView(*this));
        nlohmann::json apps = source->dataSourceOfAppsView(*this);
        // The cut comes before parsing, so apps beyond the cap are never parsed.
        const std::size_t cap = type_ == kHotType ? kHotCap : kOtherCap;
        if (apps.is_array() && apps.size() > cap) {
            apps.erase(apps.begin() + static_cast<std::ptrdiff_t>(cap), apps.end());
        }
        data_ = AppModel::parsingWithArray(apps).value_or(AppModel::List{});
    }
    layoutButtons();
}

void HotAppsView::layoutButtons() {
    const double width = (ui::Screen::main().width() - 2 * kSideMargin) / kPerRow;
    const auto self = selfAs(this);
    for (std::size_t index = 0; index < data_.size(); ++index) {
        const int position = static_cast<int>(index);
        // On a 375-wide screen a cell is (375 - 20) / 4 = 88.75 wide, so index 5 falls in column
        // 1, row 1, at x 98.75 and y 130.
        const ui::Rect frame{kSideMargin + (position % kPerRow) * width,
                             kTitleBarHeight + (position / kPerRow) * kRowHeight, width, kRowHeight};
        // The index rises by one, so a missing button is always the next to append, and tags keep
        // matching positions.
        if (index == buttonArray_.size()) {
            auto button = ui::make<AppButton>(frame);
            button->setTag(kFirstButtonTag + position);
            button->addTarget(self, &HotAppsView::buttonTapped, ui::ControlEvent::TouchUpInside);
            addSubview(button);
            buttonArray_.push_back(std::move(button));
        }
        const auto& button = buttonArray_[index];
        button->setFrame(frame);
        button->setHidden(false);
        button->showApp(*data_[index]);
    }
    // Buttons left over from a longer list are hidden, not removed, ready for a later load.
    for (std::size_t index = data_.size(); index < buttonArray_.size(); ++index) {
        buttonArray_[index]->setHidden(true);
    }
    topView_->setNeedMore(needMore_);
    // Rounds up: five apps give (5 + 3) / 4 = 2 rows and a height of 220; none leaves the 40-high
    // title bar.
    const int rows = (static_cast<int>(data_.size()) + kPerRow - 1) / kPerRow;
    ui::Rect resized = frame();
    resized.size.height = kTitleBarHeight + rows * kRowHeight;
    setFrame(resized);
}

void HotAppsView::buttonTapped(ui::Control& sender) {
    const int index = sender.tag() - kFirstButtonTag;
    const auto listener = delegate_.lock();
    if (listener && index >= 0 && index < static_cast<int>(data_.size())) {
        listener->appsView_SelectedItem(*this, data_[static_cast<std::size_t>(index)]);
    }
}

void HotAppsView::moreTapped() {
    if (const auto listener = delegate_.lock()) {
        listener->clickedMoreItemOfAppsView(*this);
    }
}

}  // namespace lumesca
