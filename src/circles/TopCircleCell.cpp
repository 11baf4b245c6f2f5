/*
 * Builds a row's views once in init and refills them through setModel each time the row is given
 * another circle. Positions follow from the screen width, with a separate arrangement of the three
 * counts for two large screen sizes. Since rows can be reused, setModel overwrites every view it
 * fills and leaves nothing of the previous circle.
 */
#include "circles/TopCircleCell.h"

#include "circles/CircleViews.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

// Shared by every row, made once.
const ui::Color& topCircleCaptionColor() {
    static const ui::Color color = ui::Color::hex("00A67E");
    return color;
}

// Joins caption and number into one text with two colours, so a single label can show both. The
// number is a string and is shown as it comes.
ui::AttributedString topCircleCount(const std::string& caption, const std::string& number) {
    ui::AttributedString text;
    ui::TextAttributes captionLook;
    captionLook.foregroundColor = topCircleCaptionColor();
    ui::TextAttributes numberLook;
    numberLook.foregroundColor = ui::Color::lightGray();
    text.append(caption, captionLook);
    text.append(number, numberLook);
    return text;
}

}  // namespace

void TopCircleCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    setUI();
}

void TopCircleCell::setUI() {
    const double width = ui::Screen::main().width();
    // 8.5 above and below the 64 point icon add up to the row height of 81.
    imgIcon_ = ui::make<ui::ImageView>(ui::Rect{17, 8.5, 64, 64});
    // Half the side of 64 makes the square a circle; the clipping below makes the picture follow
    // it.
    imgIcon_->setCornerRadius(32);
    imgIcon_->setClipsToBounds(true);
    contentView()->addSubview(imgIcon_);

    // 17 + 64 + 17 = 98, which leaves the title 277 on a screen 375 wide.
    const double left = imgIcon_->frame().maxX() + 17;
    labTitle_ = CircleViews::label({left, 20, width - left, 15}, 15, "555555");
    labTitle_->setTextColor(ui::Color::darkGray());
    contentView()->addSubview(labTitle_);
    labDesc_ = CircleViews::label({left, labTitle_->frame().maxY() + 10, width - left, 13}, 13, "808080");
    labDesc_->setTextColor(ui::Color::gray());
    contentView()->addSubview(labDesc_);

    const double titleWidth = labTitle_->frame().width();
    // The title ends at 35 and the description spans 45 to 58, so the counts take 68 to 79 and
    // just fit the row.
    const double top = labDesc_->frame().maxY() + 10;
    const auto& screen = ui::Screen::main();
    const double pixelsWide = screen.width() * screen.scale();
    const double pixelsHigh = screen.height() * screen.scale();
    // Compares exact physical pixels, width before height, so the same screen turned sideways does
    // not match.
    const bool largePhone =
        (pixelsWide == 1242 && pixelsHigh == 2208) || (pixelsWide == 1125 && pixelsHigh == 2001);
    // At 375 wide the counts start at 98, 187.25 and about 279.6, the last ending near 372, just
    // inside the screen.
    ui::Rect total{left, top, titleWidth / 4, 11};
    ui::Rect today{total.maxX() + 20, top, titleWidth / 3, 11};
    ui::Rect people{today.maxX(), top, titleWidth / 3, 11};
    if (largePhone) {
        // On the large screens the counts skip the first quarter of the title's width and take one
        // quarter each: at 414 wide they start at 177, 256 and 335 and end at the right edge.
        total = {left + titleWidth / 4, top, titleWidth / 4, 11};
        today = {total.maxX(), top, titleWidth / 4, 11};
        people = {today.maxX(), top, titleWidth / 4, 11};
    }
    labTotalNum_ = CircleViews::label(total, 11, "00A67E");
    labTodayNum_ = CircleViews::label(today, 11, "00A67E");
    labPersonNum_ = CircleViews::label(people, 11, "00A67E");
    for (const auto& count : {labTotalNum_, labTodayNum_, labPersonNum_}) {
        contentView()->addSubview(count);
    }
}

void TopCircleCell::setModel(const TopCircleModel& model) {
    const auto placeholder = ui::Image::named(kPlaceholderIcon);
    if (model.imgUrl) {
        sdk::setImageWithURL(imgIcon_, *model.imgUrl, placeholder);
    } else {
        // A reused row may still be loading the previous circle's icon, which would replace the
        // placeholder when it arrived; the load is cancelled first.
        sdk::cancelImageLoad(*imgIcon_);
        imgIcon_->setImage(placeholder);
    }
    labTitle_->setText(model.circleTitle);
    labDesc_->setText(model.circleDesc);
    labTotalNum_->setAttributedText(topCircleCount("总帖数", model.postTotal));
    labTodayNum_->setAttributedText(topCircleCount("今日帖数", model.postToday));
    labPersonNum_->setAttributedText(topCircleCount("参与人数", model.peopleNumber));
}

}  // namespace lumesca
