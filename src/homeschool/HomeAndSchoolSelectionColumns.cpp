/*
 * Lays out a row of equal buttons and keeps one of them underlined. `init` builds the buttons from
 * the values the constructor stored, and the tag given to each is what a tap later goes by, both
 * for moving the underline and for the delegate's report.
 */
#include "homeschool/HomeAndSchoolSelectionColumns.h"

#include "widgets/UnderlineButton.h"

namespace lumesca {

HomeAndSchoolSelectionColumns::HomeAndSchoolSelectionColumns(ui::Rect frame, int btnNums, int selectedBtn,
                                                             std::vector<std::string> btnNameArr)
    : ui::View(frame), btnNums_(btnNums), selectedBtn_(selectedBtn), btnNameArr_(std::move(btnNameArr)) {}

std::shared_ptr<HomeAndSchoolSelectionColumns>
HomeAndSchoolSelectionColumns::initWithFrame_btnNums_selectedBtn_btnNameArr(ui::Rect frame, int btnNums,
                                                                            int selectedBtn,
                                                                            std::vector<std::string> btnNameArr) {
    return ui::make<HomeAndSchoolSelectionColumns>(frame, btnNums, selectedBtn, std::move(btnNameArr));
}

void HomeAndSchoolSelectionColumns::init() {
    ui::View::init();
    const double width = frame().width();
    const double height = frame().height();
    for (int i = 0; i < btnNums_; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::string name = index < btnNameArr_.size() ? btnNameArr_[index] : std::string();
        // The width is a double, so the division keeps fractions: 375 over 2 columns gives buttons
        // at 0 and 187.5, each 187.5 wide.
        auto button = UnderlineButton::initWithFrame_buttonName(
            {width * i / btnNums_, 0, width / btnNums_, height}, name);
        button->setBackgroundColor(ui::Color::clear());
        button->setAccessibilityLabel(name);
        button->setTag(kFirstColumnTag + i);
        button->addTarget(selfAs(this), &HomeAndSchoolSelectionColumns::btnAction,
                          ui::ControlEvent::TouchUpInside);
        // `selectedBtn_` is compared as a tag, not as an index: 2000 underlines the first column,
        // while 0 underlines none.
        button->setIsShowUnderLine(button->tag() == selectedBtn_);
        addSubview(button);
    }
}

// Sets the underline on every column, so the old one goes as the new one comes. The delegate is
// told last, when the strip already shows the choice.
void HomeAndSchoolSelectionColumns::btnAction(ui::Control& sender) {
    for (const auto& subview : subviews()) {
        if (auto column = std::dynamic_pointer_cast<UnderlineButton>(subview)) {
            column->setIsShowUnderLine(column->tag() == sender.tag());
        }
    }
    if (const auto listener = delegate_.lock()) {
        listener->btnActionHomeAndSchoolSelectionColumnsDelegate_btnTag(sender, sender.tag());
    }
}

}  // namespace lumesca
