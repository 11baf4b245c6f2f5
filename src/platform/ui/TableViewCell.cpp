/*
 * Builds a table row from a content view holding an image and two labels, and places them by hand
 * on each layout pass. init makes these subviews, so it has to run before setSelected or
 * layoutSubviews, which use them without a check. The accessory and background setters swap a view
 * and ask for layout; layoutSubviews then takes the accessory's room off the right and gives the
 * rest to the content view, inside whose bounds the image and labels are set out.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, kDefaultHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {}

void TableViewCell::init() {
    View::init();
    setBackgroundColor(Color::white());
    contentView_ = make<View>(bounds());
    imageView_ = make<ImageView>();
    textLabel_ = make<Label>();
    detailTextLabel_ = make<Label>();
    detailTextLabel_->setFont(Font::system(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
    detailTextLabel_->setTextColor(Color::gray());
    addSubview(contentView_);
    contentView_->addSubview(imageView_);
    contentView_->addSubview(textLabel_);
    contentView_->addSubview(detailTextLabel_);
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    // The old view is detached before its pointer is overwritten; passing null only removes it.
    if (accessoryView_) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 puts the background beneath the content view, which was added first and would
        // otherwise be covered.
        insertSubview(backgroundView_, 0);
    }
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // With selection style None the cell still records that it is selected, but its label keeps
    // its normal look.
    textLabel_->setHighlighted(selected && selectionStyle_ != TableViewCellSelectionStyle::None);
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
}

void TableViewCell::layoutSubviews() {
    double accessoryWidth = 0;
    if (accessoryView_) {
        const Size size = accessoryView_->bounds().size;
        accessoryView_->setFrame({bounds().width() - size.width - 15, (bounds().height() - size.height) / 2,
                                  size.width, size.height});
        // In a 320-wide cell, a 20-wide accessory sits at x 285 and leaves the content 285 wide.
        accessoryWidth = size.width + 15;
    } else if (accessoryType_ != TableViewCellAccessoryType::None) {
        accessoryWidth = 33;
    }
    contentView_->setFrame({0, 0, bounds().width() - accessoryWidth, bounds().height()});
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
    }
    const Rect content = contentView_->bounds();
    double x = 15;
    // An image 30 wide moves the start of the text from 15 to 60; without an image the text starts
    // at the margin.
    if (const auto image = imageView_->currentImage(); image && image->size().width > 0) {
        const Size size = image->size();
        imageView_->setFrame({x, (content.height() - size.height) / 2, size.width, size.height});
        x += size.width + 15;
    }
    const double width = std::max(0.0, content.width() - x - 15);
    // In 44-high content the title spans 2 to 22 and the subtitle 22 to 38. An empty subtitle
    // falls to the other branch, so a lone title is centred over the full height.
    if (style_ == TableViewCellStyle::Subtitle && !detailTextLabel_->text().empty()) {
        textLabel_->setFrame({x, content.height() / 2 - 20, width, 20});
        detailTextLabel_->setFrame({x, content.height() / 2, width, 16});
    } else {
        textLabel_->setFrame({x, 0, width, content.height()});
        const double detailWidth = detailTextLabel_->sizeThatFits({}).width;
        detailTextLabel_->setFrame({content.width() - 15 - detailWidth, 0, detailWidth, content.height()});
    }
}

}  // namespace ui
