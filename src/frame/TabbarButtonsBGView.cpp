/*
 * Builds a strip of equal tabs and passes their taps on. A tap on a tab's own area reaches
 * selected as a control event, one on its inner picture arrives through onSelectedIndex, and both
 * report the tab's tag to the delegate. Reporting does not move the highlight here; that takes a
 * call to refreshWithCurrentSelected.
 */
#include "frame/TabbarButtonsBGView.h"

#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

const std::string& tabBarEntryAt(const std::vector<std::string>& entries, std::size_t index) {
    // Static so that the returned reference stays valid after the call.
    static const std::string none;
    return index < entries.size() ? entries[index] : none;
}

}  // namespace

TabbarButtonsBGView::TabbarButtonsBGView(ui::Rect frame, std::vector<std::string> titles,
                                         std::vector<std::string> unselectedImages,
                                         std::vector<std::string> selectedImages, std::size_t buttonNum)
    : ui::ImageView(frame),
      titles_(std::move(titles)),
      unselectedImages_(std::move(unselectedImages)),
      selectedImages_(std::move(selectedImages)),
      buttonNum_(buttonNum) {}

void TabbarButtonsBGView::init() {
    ui::ImageView::init();
    setCornerRadius(0);
    setBorderWidth(0.5);
    setBorderColor(ui::Color::rgb(189, 189, 189));
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::white());
    // Also keeps the width below from being divided by zero.
    if (buttonNum_ == 0) {
        return;
    }

    const auto self = selfAs(this);
    // Taken from the screen, not from this view's frame: four tabs on a screen 320 wide get 80
    // each, and the third starts at 160.
    const double tabWidth = ui::Screen::main().width() / static_cast<double>(buttonNum_);
    for (std::size_t index = 0; index < buttonNum_; ++index) {
        auto button = ui::make<TabbarCustomButton>(
            ui::Rect{static_cast<double>(index) * tabWidth, 0, tabWidth, TabbarCustomButton::kHeight},
            tabBarEntryAt(titles_, index), tabBarEntryAt(unselectedImages_, index),
            tabBarEntryAt(selectedImages_, index),
            index == kCallTabIndex ? kUnreadTypeCallTab : kUnreadTypeOtherTabs);
        button->setM_delegate(std::weak_ptr<TabbarCustomButtonDelegate>(self));
        // Must equal the position in buttons_, since the delegate gets the tag and
        // refreshWithCurrentSelected compares positions.
        button->setTag(static_cast<int>(index));
        button->addTarget(self, &TabbarButtonsBGView::selected, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
}

void TabbarButtonsBGView::selected(ui::Control& button) {
    if (auto delegate = delegate_.lock()) {
        delegate->onSelectedWithButtonIndex(static_cast<std::size_t>(button.tag()));
    }
}

void TabbarButtonsBGView::onSelectedIndex(TabbarCustomButton& button) {
    selected(button);
}

// An index past the last tab leaves every tab unselected.
void TabbarButtonsBGView::refreshWithCurrentSelected(std::size_t index) {
    for (std::size_t position = 0; position < buttons_.size(); ++position) {
        buttons_[position]->setButton(position == index);
    }
}

}  // namespace lumesca
