/*
 * Draws one article in either of two layouts using the same three subviews. init creates them once
 * without final frames, and topicview_index then places and styles them for the row number it is
 * given. Each layout sets the frames, font, colour, line count and strip visibility itself, so a
 * cell can pass from one layout to the other.
 */
#include "city/NewsTopicListTableViewCell.h"

#include "foundation/FontSizeUtil.h"
#include "platform/net/URL.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {

void NewsTopicListTableViewCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Added in the order picture, strip, title, so that the title lies over the strip and the
    // strip over the picture.
    pictureView_ = ui::make<RemoteImageView>(ui::Rect{}, ui::Image::named("app_one.jpg"));
    contentView()->addSubview(pictureView_);
    strip_ = ui::make<ui::View>();
    strip_->setBackgroundColor(ui::Color::black().withAlpha(0.2));
    contentView()->addSubview(strip_);
    titleLabel_ = ui::make<ui::Label>();
    contentView()->addSubview(titleLabel_);
}

void NewsTopicListTableViewCell::topicview_index(const InfoItem& item, int row) {
    const double width = ui::Screen::main().width();
    titleLabel_->setText(item.itemTitle);
    if (row == 0) {
        pictureView_->setFrame({0, 0, width, kLeadHeight});
        strip_->setHidden(false);
        // The strip covers the lowest 30 points, from 90 to 120, and the title shares that band.
        strip_->setFrame({0, kLeadHeight - 30, width, 30});
        titleLabel_->setFrame({10, kLeadHeight - 30, width - 20, 30});
        titleLabel_->setFont(ui::Font::boldSystem(15));
        titleLabel_->setTextColor(ui::Color::white());
        titleLabel_->setTextAlignment(ui::TextAlignment::Left);
        titleLabel_->setNumberOfLines(1);
    } else {
        const double textWidth = width - 80;
        const ui::Font font = ui::Font::system(13);
        // Measured with the label's own font and width, so the height fits the wrapped title; a
        // height of 32 puts the label at y 19.
        const ui::Size size =
            FontSizeUtil::sizeOfString_withFont_withWidth(item.itemTitle, font, static_cast<std::int32_t>(textWidth));
        pictureView_->setFrame({width - 70, 5, 60, 60});
        strip_->setHidden(true);
        titleLabel_->setFrame({10, (kRowHeight - size.height) / 2, textWidth, size.height});
        titleLabel_->setFont(font);
        titleLabel_->setTextColor(ui::Color::black());
        titleLabel_->setNumberOfLines(0);
    }
    pictureView_->setImageForAllSDK_withDefaultImage_WithAdjustType(net::URL::withString(item.iconUrl),
                                                                     ui::Image::named(item.iconName), false);
}

}  // namespace lumesca
