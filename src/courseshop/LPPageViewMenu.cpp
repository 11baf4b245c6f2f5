/*
 * Lays out three title buttons with a bar under each and keeps the selection in step with a pager
 * it holds weakly. A tap goes through buttonPressed, which scrolls the pager and selects the
 * title; scroll offsets come in through animateViewProgress. Both end in selectMenuButton, which
 * moves the selection and recolours the bars together. The buttons' own selected state is the only
 * record of the choice.
 */
#include "courseshop/LPPageViewMenu.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace lumesca {

LPPageViewMenu::LPPageViewMenu(ui::Rect frame, ui::Color themeColor)
    : ui::View(frame), themeColor_(themeColor) {}

std::shared_ptr<LPPageViewMenu> LPPageViewMenu::initWithThemeColor(ui::Rect frame, ui::Color themeColor) {
    return ui::make<LPPageViewMenu>(frame, themeColor);
}

void LPPageViewMenu::init() {
    ui::View::init();
    // Columns are thirds of the screen's width, not of the frame's: on a screen 360 wide they
    // start at 0, 120 and 240.
    const double third = ui::Screen::main().width() / 3;
    const char* titles[] = {"单科辅导", "最后一讲", "免费试看"};
    for (int index = kLeft; index <= kRight; ++index) {
        auto button = ui::make<ui::Button>(ui::Rect{third * index, 0, third, kButtonHeight});
        button->titleLabel()->setFont(ui::Font::system(15));
        button->setTitleColor(ui::Color::black());
        button->setTitleColor(themeColor_, ui::ControlState::Selected);
        // The menu owns the button, so a strong capture here would keep both alive for ever.
        button->addAction(ui::ControlEvent::TouchUpInside,
                          [weak = std::weak_ptr<LPPageViewMenu>(selfAs(this)), index](ui::Control&) {
                              if (const auto menu = weak.lock()) {
                                  menu->buttonPressed(static_cast<Position>(index));
                              }
                          });
        addSubview(button);
        buttons_[static_cast<std::size_t>(index)] = button;
        auto bar = ui::make<ui::View>(ui::Rect{third * index, kButtonHeight, third, kBarHeight});
        addSubview(bar);
        bars_[static_cast<std::size_t>(index)] = bar;
        setTitle(static_cast<Position>(index), titles[index]);
    }
    buttons_[kMid]->setSelected(true);  // so that selecting the left one below takes effect
    selectMenuButton(kLeft);
}

void LPPageViewMenu::setTitle(Position position, const std::string& title) {
    auto& button = *buttons_[position];
    button.setTitle(title);
    button.setTitle(title, ui::ControlState::Highlighted);
    button.setTitle(title, ui::ControlState::Selected);
}

LPPageViewMenu::Position LPPageViewMenu::selected() const {
    for (int index = kLeft; index <= kRight; ++index) {
        if (buttons_[static_cast<std::size_t>(index)]->isSelected()) {
            return static_cast<Position>(index);
        }
    }
    return kLeft;
}

void LPPageViewMenu::selectMenuButton(Position position) {
    // Bars get their colours only past this check, so a call for the title already selected
    // changes nothing.
    if (buttons_[position]->isSelected()) {
        return;
    }
    for (int index = kLeft; index <= kRight; ++index) {
        const bool chosen = index == position;
        buttons_[static_cast<std::size_t>(index)]->setSelected(chosen);
        bars_[static_cast<std::size_t>(index)]->setBackgroundColor(chosen ? themeColor_
                                                                          : ui::Color::lightGray());
    }
}

void LPPageViewMenu::buttonPressed(Position position) {
    // With a content width of 1080, position 2 scrolls to 720. Without a pager only the title
    // changes.
    if (const auto pager = scollView.lock()) {
        pager->setContentOffset({pager->contentSize().width * static_cast<double>(position) / 3, 0}, true);
    }
    selectMenuButton(position);
}

void LPPageViewMenu::animateViewProgress(ui::Point offset) {
    const double pageWidth = ui::Screen::main().width();
    // Only exact page offsets count: at a page width of 360, an offset of 720 selects the right
    // title, while 180 leaves the selection as it is.
    if (offset.x == pageWidth) {
        selectMenuButton(kMid);
    } else if (offset.x == 2 * pageWidth) {
        selectMenuButton(kRight);
    } else if (offset.x == 0) {
        selectMenuButton(kLeft);
    }
}

}  // namespace lumesca
