/*
 * Fills a grid cell from an InfoItem, stacking a picture and two text lines from top to bottom.
 * The parts are built lazily by their accessors and kept in members, so filling the same cell
 * again changes their frames and contents without adding more subviews. Each frame starts at the
 * bottom edge of the one above, which makes the order of the steps matter.
 */
#include "widgets/InfoCollectionCell.h"

#include "platform/net/URL.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

std::shared_ptr<ui::Label> infoCellLabel(const ui::Color& color) {
    auto label = ui::make<ui::Label>();
    label->setTextColor(color);
    label->setFont(ui::Font::system(12));
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

}  // namespace

const std::shared_ptr<RemoteImageView>& InfoCollectionCell::appIcon() {
    if (!appIcon_) {
        appIcon_ = ui::make<RemoteImageView>();
        contentView()->addSubview(appIcon_);
    }
    return appIcon_;
}

const std::shared_ptr<ui::Label>& InfoCollectionCell::appNameLabel() {
    if (!appNameLabel_) {
        appNameLabel_ = infoCellLabel(ui::Color::darkGray());
        contentView()->addSubview(appNameLabel_);
    }
    return appNameLabel_;
}

const std::shared_ptr<ui::Label>& InfoCollectionCell::appAddLabel() {
    if (!appAddLabel_) {
        appAddLabel_ = infoCellLabel(ui::Color::hex(kDescriptionColor));
        contentView()->addSubview(appAddLabel_);
    }
    return appAddLabel_;
}

// Frames come from the bounds at the time of the call, so the cell needs its size first. With a
// cell 100 wide and 140 tall, the picture takes 100 x 100, the name starts at y 100 and the
// description at 120, ending at 140.
void InfoCollectionCell::CreateInfoCollectionCell(const InfoItem& item) {
    const ui::Size content = bounds().size;
    const auto& icon = appIcon();
    icon->setFrame({0, 0, content.width, content.height - kTextBlockHeight});
    icon->setImageForAllSDK_withDefaultImage_WithAdjustType(net::URL::withString(item.iconUrl),
                                                            ui::Image::named(item.iconName), false);
    const auto& name = appNameLabel();
    name->setFrame({0, icon->frame().maxY(), content.width, kTextHeight});
    name->setText(item.itemTitle);
    const auto& description = appAddLabel();
    description->setFrame({0, name->frame().maxY(), content.width, kTextHeight});
    description->setText(item.itemDesc);
}

}  // namespace lumesca
