/*
 * Builds one button with a badge for each tab item and keeps them in step with the items. The
 * lists of items, buttons and badges run in parallel, so one index names the same tab in all
 * three. New items lead to a full rebuild, while a changed item or selection just refreshes what
 * the existing buttons show. A tap does not move the selection here; it is handed to the selection
 * handler, whose owner decides.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"

namespace ui {

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items) {
    // Items can outlive their place in this bar, so the old ones are unhooked before the list is
    // replaced; rebuild() hooks the new ones.
    for (const auto& item : items_) {
        item->setChangeHandler(nullptr);
    }
    items_ = std::move(items);
    rebuild();
}

void TabBar::setSelectedIndex(std::size_t index) {
    // The index is not checked: one past the end leaves every button unselected.
    selected_ = index;
    refresh();
}

std::shared_ptr<Button> TabBar::buttonAt(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

std::shared_ptr<Label> TabBar::badgeAt(std::size_t index) const {
    return index < badges_.size() ? badges_[index] : nullptr;
}

void TabBar::rebuild() {
    // Each badge is a subview of its button and leaves with it.
    for (const auto& button : buttons_) {
        button->removeFromSuperview();
    }
    buttons_.clear();
    badges_.clear();
    // The bar owns the buttons that hold these closures, so a strong pointer would keep the bar
    // alive in a circle.
    std::weak_ptr<TabBar> weak = selfAs(this);
    for (std::size_t index = 0; index < items_.size(); ++index) {
        auto button = make<Button>();
        button->setTag(static_cast<int>(index));
        button->addAction(ControlEvent::TouchUpInside, [weak, index](Control&) {
            if (auto bar = weak.lock(); bar && bar->onSelect_) {
                bar->onSelect_(index);
            }
        });
        auto badge = make<Label>();
        badge->setFont(Font::system(12));
        badge->setTextColor(Color::white());
        badge->setBackgroundColor(Color::red());
        badge->setTextAlignment(TextAlignment::Center);
        button->addSubview(badge);
        addSubview(button);
        buttons_.push_back(button);
        badges_.push_back(badge);
        items_[index]->setChangeHandler([weak] {
            if (auto bar = weak.lock()) {
                bar->refresh();
            }
        });
    }
    refresh();
    setNeedsLayout();
}

void TabBar::refresh() {
    // Relies on rebuild() having made a button and a badge for every item.
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const auto& item = *items_[index];
        const auto& button = buttons_[index];
        button->setTitle(item.title());
        button->setTitleColor(Color::gray());
        button->setTitleColor(Color::rgb(53, 195, 169), ControlState::Selected);
        button->setImage(item.image());
        // An item without a selected image keeps its normal one when selected.
        button->setImage(item.selectedImage() ? item.selectedImage() : item.image(), ControlState::Selected);
        button->setSelected(index == selected_);
        const auto& badge = badges_[index];
        badge->setHidden(!item.badgeValue().has_value());
        badge->setText(item.badgeValue().value_or(std::string()));
    }
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) {
        return;
    }
    const double width = bounds().width() / static_cast<double>(buttons_.size());
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        buttons_[index]->setFrame({width * static_cast<double>(index), 0, width, bounds().height()});
        const auto& badge = badges_[index];
        // A badge is at least 18 wide, a circle with its corner radius of 9; text measuring 20
        // makes it 28 wide.
        const double badgeWidth = std::max(18.0, badge->sizeThatFits({}).width + 8);
        badge->setFrame({width / 2 + 6, 2, badgeWidth, 18});
        badge->setCornerRadius(9);
    }
}

}  // namespace ui
