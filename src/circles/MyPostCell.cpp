/*
 * Builds and fills the rows for the user's own posts and replies. init creates the views once,
 * with provisional frames for those that depend on text; setModel then stores the record, lays the
 * row out through setPosition and after that writes the texts. heightFor computes the same height
 * without a row, so its constants and the offsets in setPosition have to change together. Both
 * rows share the measuring, container and avatar helpers.
 */
#include "circles/MyPostCell.h"

#include <cstdint>

#include "circles/CircleViews.h"
#include "foundation/FontSizeUtil.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

// Title and text are measured in the 13-point font whatever they are drawn in.
ui::Size myPostMeasured(const std::optional<std::string>& text, double widthLess) {
    // A missing text takes no height, yet the fixed gaps around it stay: a post without a title
    // still keeps the 5 points between title and content.
    if (!text) {
        return {0, 0};
    }
    const double width = ui::Screen::main().width();
    // The width is cut to whole points. On a screen 375 points wide, 36 less leaves 339 for a
    // post's text and 41 less leaves 334 for a reply's.
    return FontSizeUtil::sizeOfString_withFont_withWidth(*text, ui::Font::system(13),
                                                         static_cast<std::int32_t>(width - widthLess));
}

std::shared_ptr<ui::ImageView> myPostContainer() {
    auto container = ui::make<ui::ImageView>(ui::Rect{0, 0, ui::Screen::main().width(), 0});
    container->setUserInteractionEnabled(true);
    container->setBackgroundColor(ui::Color::white());
    return container;
}

void myPostAvatar(const std::shared_ptr<ui::ImageView>& view, const std::optional<std::string>& url,
                  ui::ImagePtr placeholder) {
    if (url) {
        sdk::setImageWithURL(view, *url, std::move(placeholder));
    } else {
        // A row can be filled again while the load for its earlier record is still running;
        // without the cancel that picture could arrive later and replace the placeholder.
        sdk::cancelImageLoad(*view);
        view->setImage(std::move(placeholder));
    }
}

}  // namespace

// ---- MyPostCell ----

void MyPostCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    setUI();
}

void MyPostCell::setUI() {
    const double width = ui::Screen::main().width();
    topImageView_ = myPostContainer();
    contentView()->addSubview(topImageView_);
    avatarView_ = ui::make<ui::ImageView>(ui::Rect{18, 5, 22, 22});
    // Half of the 22-point side, which turns the square into a circle; the clipping cuts the
    // picture to it.
    avatarView_->setCornerRadius(11);
    avatarView_->setClipsToBounds(true);
    nameLabel_ = CircleViews::label({45, 5, width - 45, 13}, 13, "02152C");
    timeLabel_ = CircleViews::label({45, 18, width - 45, 9}, 9, "C2C2C2");
    titleLabel_ = CircleViews::richLabel({18, 32, 0, 0}, 13, "02152C", 0);
    contentLabel_ = CircleViews::richLabel({18, 32, 0, 0}, 11, "A1A1A1", 0);
    cardLabel_ = CircleViews::label({18, 0, 88, 11}, 11, "006A7E");
    zanImage_ = CircleViews::picture({width - 130, 0, 15, 12}, "like.png");
    zanNumLabel_ = CircleViews::label({width - 110, 0, 35, 12}, 11, "C2C2C2");
    commentImage_ = CircleViews::picture({width - 55, 0, 15, 12}, "comment.png");
    commentNumLabel_ = CircleViews::label({width - 35, 0, 35, 12}, 11, "C2C2C2");
    line_ = CircleViews::rule({0, 0, width, 1}, "E9E9E9");
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{avatarView_, nameLabel_, timeLabel_, titleLabel_, contentLabel_,
                                                          cardLabel_, zanImage_, zanNumLabel_, commentImage_,
                                                          commentNumLabel_, line_}) {
        topImageView_->addSubview(view);
    }
}

// The 67 is 32 above the title, 5 between title and content, 29 from the content's end to the line
// and 1 for the line itself. A title of 16 points and a content of 32 give 115, the bottom of the
// frame that setPosition sets.
double MyPostCell::heightFor(const MyPostModel& model) {
    return 67 + myPostMeasured(model.cardName, 36).height + myPostMeasured(model.cardContent, 36).height;
}

// Works from the top down, since each frame starts from the end of the one above it. model_ must
// be set, which is why setModel returns before this call when it is null.
void MyPostCell::setPosition() {
    const double width = ui::Screen::main().width();
    const auto title = myPostMeasured(model_->cardName, 36);
    titleLabel_->setFrame({18, 32, title.width, title.height});
    const auto content = myPostMeasured(model_->cardContent, 36);
    contentLabel_->setFrame({18, titleLabel_->frame().maxY() + 5, content.width, content.height});
    const double bottom = contentLabel_->frame().maxY();
    cardLabel_->setFrame({18, bottom + 10, 88, 11});
    zanImage_->setFrame({width - 130, bottom + 12, 15, 12});
    zanNumLabel_->setFrame({width - 110, bottom + 12, 35, 12});
    commentImage_->setFrame({width - 55, bottom + 12, 15, 12});
    commentNumLabel_->setFrame({width - 35, bottom + 12, 35, 12});
    line_->setFrame({0, bottom + 29, width, 1});
    topImageView_->setFrame({0, 0, width, line_->frame().maxY()});
}

void MyPostCell::setModel(const std::shared_ptr<MyPostModel>& model) {
    model_ = model;
    // A null model is stored, but the row keeps the texts and frames of the record before.
    if (!model_) {
        return;
    }
    setPosition();
    myPostAvatar(avatarView_, model_->cardFace, ui::Image::named(kDefaultAvatar));
    // Missing fields are written as empty text, not skipped, so a row filled again doesn't keep
    // the previous record's words.
    nameLabel_->setText(model_->cardNick.value_or(""));
    timeLabel_->setText(model_->cardPublish_time.value_or(""));
    titleLabel_->analyze_showComment(model_->cardName.value_or(""), false);
    contentLabel_->analyze_showComment(model_->cardContent.value_or(""), false);
    cardLabel_->setText(model_->cardTopic_name.value_or(""));
    zanNumLabel_->setText(model_->cardZan_num);
    commentNumLabel_->setText(model_->cardComment_num);
}

// ---- ReplyCell ----

void ReplyCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    setUI();
}

void ReplyCell::setUI() {
    const double width = ui::Screen::main().width();
    maskView_ = myPostContainer();
    contentView()->addSubview(maskView_);
    avatarView_ = ui::make<ui::ImageView>(ui::Rect{18, 5, 22, 22});
    avatarView_->setCornerRadius(11);
    avatarView_->setClipsToBounds(true);
    nameLabel_ = CircleViews::label({45, 5, width - 45, 13}, 13, "02152C");
    timeLabel_ = CircleViews::label({45, 18, width - 45, 9}, 9, "C2C2C2");
    replyLabel_ = CircleViews::richLabel({18, 32, width - 36, 0}, 13, "02152C", 0);
    contentLabelView_ = ui::make<ui::ImageView>(ui::Rect{18, 32, width - 36, 10});
    contentLabelView_->setBackgroundColor(ui::Color::hex("F5F5F5"));
    // The label starts 5 points inside the grey box and is 5 narrower than it, so it ends flush
    // with the box's right edge.
    contentLabel_ = CircleViews::richLabel({5, 5, width - 41, 0}, 11, "A1A1A1", 0);
    contentLabelView_->addSubview(contentLabel_);
    cardLabel_ = CircleViews::label({18, 0, 88, 11}, 11, "006A7E");
    commentImage_ = CircleViews::picture({width - 55, 0, 15, 12}, "comment.png");
    commentNumLabel_ = CircleViews::label({width - 35, 0, 35, 12}, 11, "C2C2C2");
    line_ = CircleViews::rule({0, 0, width, 1}, "E9E9E9");
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{avatarView_, nameLabel_, timeLabel_, replyLabel_,
                                                          contentLabelView_, cardLabel_, commentImage_,
                                                          commentNumLabel_, line_}) {
        maskView_->addSubview(view);
    }
}

std::string ReplyCell::replyLine(const MyReplyModel& model) {
    return std::string(kReplyPrefix) + model.replyName.value_or(kMyPostMissingText);
}

// The 75 is 32 above the reply line, 5 down to the grey box, 10 that the box adds to its text, 27
// to the line and 1 for the line itself. A reply line of 16 points and a text of 32 give 123.
double ReplyCell::heightFor(const MyReplyModel& model) {
    return 75 + myPostMeasured(replyLine(model), 36).height + myPostMeasured(model.replyContent, 41).height;
}

void ReplyCell::setPosition() {
    const double width = ui::Screen::main().width();
    const double lineHeight = myPostMeasured(replyLine(*model_), 36).height;
    replyLabel_->setFrame({18, 32, width - 36, lineHeight});
    const double textHeight = myPostMeasured(model_->replyContent, 41).height;
    // The extra 10 leaves 5 points above the text, matching the label's y of 5, and 5 below it.
    contentLabelView_->setFrame({18, replyLabel_->frame().maxY() + 5, width - 36, textHeight + 10});
    contentLabel_->setFrame({5, 5, width - 41, textHeight});
    const double bottom = contentLabelView_->frame().maxY();
    cardLabel_->setFrame({18, bottom + 10, 88, 11});
    commentImage_->setFrame({width - 55, bottom + 10, 15, 12});
    commentNumLabel_->setFrame({width - 35, bottom + 10, 35, 12});
    line_->setFrame({0, bottom + 27, width, 1});
    maskView_->setFrame({0, 0, width, line_->frame().maxY()});
}

void ReplyCell::setModel(const std::shared_ptr<MyReplyModel>& model) {
    model_ = model;
    if (!model_) {
        return;
    }
    setPosition();
    // Replies have no placeholder: without a url the image is set to null, which removes the
    // avatar of the record shown before.
    myPostAvatar(avatarView_, model_->replyFace, nullptr);
    nameLabel_->setText(model_->replyNick.value_or(""));
    timeLabel_->setText(model_->replyPulish_time.value_or(""));
    replyLabel_->analyze_showComment(replyLine(*model_), false);
    contentLabel_->analyze_showComment(model_->replyContent.value_or(""), false);
    cardLabel_->setText(model_->replyCardTopic_name.value_or(""));
    commentNumLabel_->setText(model_->replyCommentNum);
}

}  // namespace lumesca
