#include "chat/TimeHeaderView.h"

#include "foundation/LocalTimeUtil.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

// "yyyy-MM-dd HH:mm:ss": the hours and minutes start at 11, the month at 5.
constexpr std::size_t kTimeHeaderShortestText = 15;

// The rules stand at 60 and 200 on a 320-point screen: 100 and 40 points either side of its middle, where
// the centred time is. On a wider screen they keep to the middle, so the right rule never runs into the time.
constexpr double kTimeHeaderLeftRuleFromMiddle = 100;
constexpr double kTimeHeaderRightRuleFromMiddle = 40;
constexpr double kTimeHeaderRuleWidth = 58;

}  // namespace

void TimeHeaderView::init() {
    ui::View::init();
    // The header spans the row's width even where it shows no time, over the failed mark of a text that is
    // not the first of its minute: it only shows, and leaves every touch to what lies beneath.
    setUserInteractionEnabled(false);
    const double width = ui::Screen::main().width();
    auto background = ui::make<ui::ImageView>(ui::Rect{0, 0, width, 20});
    background->setBackgroundColor(ui::Color::clear());
    addSubview(background);
    leftLine_ = ui::make<ui::ImageView>(ui::Image::named("homelist_time_left"));
    const double middle = width / 2;
    leftLine_->setFrame({middle - kTimeHeaderLeftRuleFromMiddle, 2, kTimeHeaderRuleWidth, 2});
    background->addSubview(leftLine_);
    timeLab_ = ui::make<ui::Label>(ui::Rect{0, 0, width, 13});
    timeLab_->setTextAlignment(ui::TextAlignment::Center);
    timeLab_->setFont(ui::Font::system(12));
    timeLab_->setTextColor(ui::Color::gray());
    timeLab_->setBackgroundColor(ui::Color::clear());
    background->addSubview(timeLab_);
    rightLine_ = ui::make<ui::ImageView>(ui::Image::named("homelist_time_right"));
    rightLine_->setFrame({middle + kTimeHeaderRightRuleFromMiddle, 2, kTimeHeaderRuleWidth, 2});
    background->addSubview(rightLine_);
}

void TimeHeaderView::setTime_isHidden(const std::string& time, bool hidden) {
    if (time.size() <= kTimeHeaderShortestText) {
        timeLab_->setText("");
    } else if (LocalTimeUtil::isToday(time)) {
        timeLab_->setText("今天" + time.substr(11, 5));
    } else if (LocalTimeUtil::isYesterday(time)) {
        timeLab_->setText("昨天" + time.substr(11, 5));
    } else {
        timeLab_->setText(time.substr(5, 11));
    }
    timeLab_->setHidden(hidden);
    leftLine_->setHidden(hidden);
    rightLine_->setHidden(hidden);
}

}  // namespace lumesca
