/*
 * Draws one post row: init builds the subviews once at fixed places, and setModel fills them and
 * moves those whose place depends on the content. Title and badge depend on isTop, while the time
 * follows the measured width of the author's name. setModel can be called again with another post,
 * so it sets both states of what varies.
 */
#include "circles/CircleSecondCell.h"

#include <algorithm>

#include "circles/CircleViews.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {

void CircleSecondCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    setUI();
}

void CircleSecondCell::setUI() {
    const double width = ui::Screen::main().width();
    maskView_ = ui::make<ui::View>(ui::Rect{0, 0, width, kRowHeight});
    contentView()->addSubview(maskView_);

    titleLabel_ = CircleViews::label({20, 12, width - 20, 16}, 13, "02152C");
    titleLabel_->setFont(ui::Font::boldSystem(13));
    titleLabel_->setNumberOfLines(0);
    maskView_->addSubview(titleLabel_);

    detailLabel_ = CircleViews::richLabel({20, 33, width - 40, 30}, 11, "A1A1A1", 2);
    maskView_->addSubview(detailLabel_);

    nameLabel_ = CircleViews::label({20, 68, 36, 12}, 11, "00A67E");
    maskView_->addSubview(nameLabel_);
    timeLabel_ = CircleViews::label({nameLabel_->frame().maxX() + 25, 68, kTimeWidth, 12}, 11, "C2C2C2");
    maskView_->addSubview(timeLabel_);

    maskView_->addSubview(CircleViews::picture({width - kCommentIconInset, 70, 15, 12}, "comment.png"));
    commentLabel_ = CircleViews::label({width - 35, 70, 35, 12}, 11, "C2C2C2");
    maskView_->addSubview(commentLabel_);
    // The line at 92, one point high, ends exactly at kRowHeight; the two change together.
    maskView_->addSubview(CircleViews::rule({0, 92, width, 1}, "E9E9E9"));

    // The badge's ground is its picture laid as a pattern from the badge's corner; the picture has the
    // badge's size, so one tile covers it.
    const ui::Rect badge{20, 12, 30, 16};
    isTopPattern_ = ui::make<ui::ImageView>(badge);
    isTopPattern_->setImage(ui::Image::named(kStickyImage));
    isTopPattern_->setContentMode(ui::ContentMode::TopLeft);
    isTopPattern_->setClipsToBounds(true);
    isTopPattern_->setHidden(true);
    // The ground goes in before the badge's label, so that the text lies on top of it.
    maskView_->addSubview(isTopPattern_);
    isTopLabel_ = CircleViews::label(badge, 13, "FFFFFF");
    isTopLabel_->setText(kStickyText);
    isTopLabel_->setTextAlignment(ui::TextAlignment::Center);
    isTopLabel_->setHidden(true);
    maskView_->addSubview(isTopLabel_);
}

void CircleSecondCell::setModel(const std::shared_ptr<CircleSecondModel>& model) {
    model_ = model;
    // A null model is stored, but the labels keep what they showed.
    if (!model_) {
        return;
    }
    const double width = ui::Screen::main().width();
    isTopLabel_->setHidden(!model_->isTop);
    isTopPattern_->setHidden(!model_->isTop);
    // The badge ends at 50, so a pinned title starts at 55 and, on a 320 wide screen, runs to 300.
    titleLabel_->setFrame(model_->isTop ? ui::Rect{55, 12, width - 75, 16} : ui::Rect{20, 12, width - 20, 16});
    titleLabel_->setText(model_->topicTitle);
    timeLabel_->setText(model_->topicTime);
    if (model_->topicDetail.empty()) {
        // This writes into the shared model, so other holders of the post see the three spaces as
        // well.
        model_->topicDetail = kBlankDetail;
    }
    detailLabel_->analyze_showComment(model_->topicDetail, false);

    // Back to the starting frame first, so the fitted width of an earlier name does not carry
    // over.
    nameLabel_->setFrame({20, 68, 36, 12});
    nameLabel_->setText(model_->topicAuthor);
    nameLabel_->sizeToFit();
    auto timeFrame = timeLabel_->frame();
    timeFrame.origin.x = nameLabel_->frame().maxX() + 25;
    // A full date and time needs more than the label's 100 points: it widens to its text, up to the comment
    // icon, rather than end in "…".
    const double room = width - kCommentIconInset - kTimeToCommentGap - timeFrame.x();
    // On a 320 wide screen with the time at 85, room is 320 - 55 - 5 - 85 = 175: a text of 130
    // gets 130, one of 200 gets 175 and one of 80 gets 100. The time's text and new left edge must
    // be set before this, as both are measured here.
    timeFrame.size.width = std::max(kTimeWidth, std::min(timeLabel_->sizeThatFits({}).width, room));
    timeLabel_->setFrame(timeFrame);
    commentLabel_->setText(model_->commentNum);
}

}  // namespace lumesca
