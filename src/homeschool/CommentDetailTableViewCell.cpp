/*
 * Draws the different rows of a message detail with one cell class whose views are made on demand.
 * A configure operation takes a record, reaches its views through accessors that create them and
 * add them on first use, then sets frames and texts from the screen's width. Several row kinds
 * share the same labels and the same background view, so a configuration sets what it needs
 * instead of relying on the defaults. After an accessor has run, the code uses the member
 * directly, so the accessor call has to come first. Photo taps travel from the grid's buttons
 * through bgBtnAction to the weakly held delegate.
 */
#include "homeschool/CommentDetailTableViewCell.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "foundation/IntegerText.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "platform/img/Bitmap.h"
#include "platform/img/Scaling.h"
#include "platform/sdk/WebImageViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "screens/BaseViewController.h"

namespace lumesca {
namespace {

// The sender rows are stacked from lines of this height, and sendPersonRowHeight returns two or
// three of them as 60 or 90, so the two must change together.
constexpr double kCommentDetailLineHeight = 30;
// Used between thumbnails and also along the grid's outer edges, which makes five gaps across four
// columns and three gaps down two lines.
constexpr double kCommentDetailGridGap = 10;
constexpr int kCommentDetailGridColumns = 4;

// Frames are laid out against the screen and not the cell, which lets the static height functions
// work before a cell exists.
double commentDetailScreenWidth() {
    return ui::Screen::main().width();
}

ui::Color commentDetailGrey(int level) {
    return ui::Color::rgb(level, level, level);
}

// A count as the proportion row shows it: a count the record never had reads "0".
std::string commentDetailCountText(const std::string& count) {
    return count.empty() ? std::string("0") : count;
}

// The thumbnail side: four to a line with room between them.
ui::Size commentDetailThumbnailSize() {
    // The 80 is the grid's 15 on either side plus five gaps of 10. On a screen 400 wide a
    // thumbnail is 80 by 60, and four of them with their gaps fill the grid's 370 exactly.
    const double width = (commentDetailScreenWidth() - 80) / kCommentDetailGridColumns;
    return {width, 0.75 * width};
}

// The downloaded photo redrawn at the thumbnail height, its proportions kept; nothing for a picture without
// pixels, which leaves the placeholder in place.
ui::ImagePtr commentDetailThumbnail(const ui::ImagePtr& picture) {
    // The ratio below divides by the height, so a zero size has to leave here.
    if (!picture || !picture->bitmap() || picture->size().height <= 0 || picture->size().width <= 0) {
        return nullptr;
    }
    // A panorama of any width is kept at most this many times as wide as high.
    constexpr float kWidestRatio = 100;
    // Capping the ratio before the conversion to int bounds the redrawn width at 120 * 100 =
    // 12000, however extreme the photo's shape is.
    const float ratio = std::min(static_cast<float>(picture->size().width / picture->size().height), kWidestRatio);
    // A photo of 800 by 400 has ratio 2 and becomes 240 by 120. One of 10 by 2000 gives 0.6, which
    // truncates to 0 and is turned away below.
    const int width = static_cast<int>(static_cast<float>(CommentDetailTableViewCell::kThumbnailHeight) * ratio);
    if (width <= 0) {
        return nullptr;
    }
    // The scaled pixels go into a bitmap of their own, so the thumbnail does not need the
    // full-size picture to stay alive.
    auto copy = std::make_shared<img::Bitmap>(
        img::scaled(*picture->bitmap(), width, static_cast<int>(CommentDetailTableViewCell::kThumbnailHeight)));
    return copy->empty() ? nullptr : ui::Image::withBitmap(std::move(copy));
}

}  // namespace

// ---- Views ----

const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::makeLabel(std::shared_ptr<ui::Label>& label,
                                                                         double fontSize,
                                                                         ui::TextAlignment alignment) {
    // Font and alignment are applied at creation only; for a label that already exists both
    // arguments are ignored, so a later change made by a configure operation stays.
    if (!label) {
        label = ui::make<ui::Label>();
        label->setFont(ui::Font::system(fontSize));
        label->setTextAlignment(alignment);
        contentView()->addSubview(label);
    }
    return label;
}

// The outer check keeps the grey a starting colour: without it, each access would undo the black
// that other configure operations set on this label.
const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::sendPersonLabel() {
    if (!sendPersonLabel_) {
        makeLabel(sendPersonLabel_, 18, ui::TextAlignment::Left)->setTextColor(commentDetailGrey(136));
    }
    return sendPersonLabel_;
}

// Grey is set on creation only, so the green and right alignment of the vote row survive later
// accesses.
const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::sendTimeLabel() {
    if (!sendTimeLabel_) {
        makeLabel(sendTimeLabel_, 16, ui::TextAlignment::Left)->setTextColor(commentDetailGrey(187));
    }
    return sendTimeLabel_;
}

// Besides the left-hand count of the proportion rows, this label carries the timed-send line of
// the sender row.
const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::readedNumberLabel() {
    return makeLabel(readedNumberLabel_, 16, ui::TextAlignment::Left);
}

const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::unReadNumberLabel() {
    return makeLabel(unReadNumberLabel_, 16, ui::TextAlignment::Right);
}

const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::readedYesLabel() {
    return makeLabel(readedYesLabel_, 16, ui::TextAlignment::Left);
}

const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::readedNoLabel() {
    return makeLabel(readedNoLabel_, 16, ui::TextAlignment::Right);
}

// Serves as the container of the two bar halves and, in photo rows, of the thumbnail buttons, so
// the frames of those children are relative to it.
const std::shared_ptr<ui::View>& CommentDetailTableViewCell::proportionBackground() {
    if (!proportionBackground_) {
        proportionBackground_ = ui::make<ui::View>();
        proportionBackground_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(proportionBackground_);
    }
    return proportionBackground_;
}

// Goes into the proportion background, which is created here if need be, and not straight into the
// content view.
const std::shared_ptr<ui::ImageView>& CommentDetailTableViewCell::readedImageView() {
    if (!readedImageView_) {
        readedImageView_ = ui::make<ui::ImageView>();
        readedImageView_->setBackgroundColor(ui::Color::hex("#2DA21E"));
        proportionBackground()->addSubview(readedImageView_);
    }
    return readedImageView_;
}

const std::shared_ptr<ui::ImageView>& CommentDetailTableViewCell::unReadImageView() {
    if (!unReadImageView_) {
        unReadImageView_ = ui::make<ui::ImageView>();
        unReadImageView_->setBackgroundColor(ui::Color::hex("#F39800"));
        proportionBackground()->addSubview(unReadImageView_);
    }
    return unReadImageView_;
}

const std::shared_ptr<ui::ImageView>& CommentDetailTableViewCell::line() {
    if (!line_) {
        line_ = ui::make<ui::ImageView>();
        line_->setBackgroundColor(commentDetailGrey(188));
        contentView()->addSubview(line_);
    }
    return line_;
}

const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::readDetailLabel() {
    if (!readDetailLabel_) {
        makeLabel(readDetailLabel_, 16, ui::TextAlignment::Right)->setTextColor(ui::Color::rgb(53, 195, 169));
    }
    return readDetailLabel_;
}

const std::shared_ptr<ui::Label>& CommentDetailTableViewCell::replyDetailLabel() {
    if (!replyDetailLabel_) {
        makeLabel(replyDetailLabel_, 16, ui::TextAlignment::Right)->setTextColor(ui::Color::rgb(53, 195, 169));
    }
    return replyDetailLabel_;
}

// The arrow's position and size come from the configure operation, which places it beside the
// caption.
const std::shared_ptr<ui::ImageView>& CommentDetailTableViewCell::readDetailImage() {
    if (!readDetailImage_) {
        readDetailImage_ = ui::make<ui::ImageView>(ui::Image::named("homework_detail_arrow_"));
        contentView()->addSubview(readDetailImage_);
    }
    return readDetailImage_;
}

const std::shared_ptr<ui::ImageView>& CommentDetailTableViewCell::replyDetailImage() {
    if (!replyDetailImage_) {
        replyDetailImage_ = ui::make<ui::ImageView>(ui::Image::named("homework_detail_arrow_"));
        contentView()->addSubview(replyDetailImage_);
    }
    return replyDetailImage_;
}

// ---- Heights ----

ui::Size CommentDetailTableViewCell::getStringheight_stringContent(const ui::Font& font, std::string_view text) {
    // Hands the measuring to the base screen class, so cells and screens get the same result for
    // the same text.
    return BaseViewController::getStringheight_stringContent(font, text);
}

double CommentDetailTableViewCell::sendPersonRowHeight(const MessageDetailHomeAndSchoolDTO* record) {
    // A timed record has a third line, which fillSendPerson places from 60 to 90; a null record
    // gets the two-line height.
    return record && record->hasPresendTime() ? 90 : 60;
}

double CommentDetailTableViewCell::contentRowHeight(const MessageDetailHomeAndSchoolDTO* record) {
    // A null record is measured as empty text and so still gets at least the minimum height.
    const std::string_view text = record ? std::string_view(record->msgContent) : std::string_view();
    return std::max(getStringheight_stringContent(ui::Font::system(18), text).height, kMinimumContentHeight);
}

double CommentDetailTableViewCell::photoRowHeight(const MessageDetailHomeAndSchoolDTO* record) {
    if (!record || record->msgAttachmentPicture.empty()) {
        return 0;
    }
    // The 30 is the three gaps of 10 above, between and below the two lines, matching the
    // background height in fillPhotoGrid. Thumbnails 60 high give a row of 150.
    return 2 * commentDetailThumbnailSize().height + 30;
}

// ---- Sender rows ----

void CommentDetailTableViewCell::fillSendPerson(const MessageDetailHomeAndSchoolDTO& record, bool clearBackgrounds) {
    // Shared by the remark and notification sender rows, which differ in the label backgrounds
    // alone. The width leaves a margin of 20 on either side.
    const double width = commentDetailScreenWidth() - 40;
    sendPersonLabel()->setFrame({20, 0, width, kCommentDetailLineHeight});
    // The text row lets this same label grow to any number of lines, so the single line is asked
    // for explicitly.
    sendPersonLabel_->setNumberOfLines(1);
    sendPersonLabel_->setText(fmt::format("收件人:{}", record.recvName));
    sendTimeLabel()->setFrame({20, kCommentDetailLineHeight, width, kCommentDetailLineHeight});
    sendTimeLabel_->setText(fmt::format("发送时间:{}", record.sendTime));
    const bool timed = record.hasPresendTime();
    if (timed) {
        readedNumberLabel()->setFrame({20, 2 * kCommentDetailLineHeight, width, kCommentDetailLineHeight});
        readedNumberLabel_->setFont(ui::Font::system(16));
        readedNumberLabel_->setTextColor(commentDetailGrey(187));
        readedNumberLabel_->setText(fmt::format("定时时间:{}", record.presendTime));
    }
    // Set both ways, so a cell reused for a record without a timed send hides the line its
    // previous record showed. The accessor also makes the label when it is still missing, so it
    // exists for the loop below.
    readedNumberLabel()->setHidden(!timed);
    if (clearBackgrounds) {
        for (const auto& label : {sendPersonLabel_, sendTimeLabel_, readedNumberLabel()}) {
            label->setBackgroundColor(ui::Color::clear());
        }
    }
}

void CommentDetailTableViewCell::creatCommentDetailSendPersonCellItem(const MessageDetailHomeAndSchoolDTO& record) {
    fillSendPerson(record, false);
}

void CommentDetailTableViewCell::creatNotificationDetailSendPersonCellItem(
    const MessageDetailHomeAndSchoolDTO& record) {
    fillSendPerson(record, true);
}

// The receiving side's version: it names the sender instead of the recipients, shows the time
// without a caption and has no timed-send line.
void CommentDetailTableViewCell::creatPCommentDetailSendPersonCellItem(const MessageDetailHomeAndSchoolDTO& record) {
    const double width = commentDetailScreenWidth() - 40;
    sendPersonLabel()->setFrame({20, 0, width, kCommentDetailLineHeight});
    sendPersonLabel_->setText(fmt::format("发件人:{}", record.sendName));
    sendTimeLabel()->setFrame({20, kCommentDetailLineHeight, width, kCommentDetailLineHeight});
    sendTimeLabel_->setText(record.sendTime);
}

// ---- Proportion rows ----

void CommentDetailTableViewCell::fillProportion(double share, double barWidth) {
    // The share is the green part from the left, and orange takes the remainder, so the two widths
    // add up to the whole bar without a gap. A share of 0.75 on a bar 200 wide gives 150 and 50.
    const double green = share * barWidth;
    readedImageView()->setFrame({0, 0, green, 30});
    unReadImageView()->setFrame({green, 0, barWidth - green, 30});
}

void CommentDetailTableViewCell::creatCommentDetailReadWriteStateCell_MessageDetail(
    const ui::IndexPath& indexPath, const MessageDetailHomeAndSchoolDTO& record) {
    const double width = commentDetailScreenWidth();
    // The row picks one pair of counts and, further down, the matching captions and detail views,
    // so everything shown belongs to the same proportion.
    const bool readRow = indexPath.row == 0;
    const std::string& left = readRow ? record.readNum : record.replyNum;
    const std::string& right = readRow ? record.unReadNum : record.unReplyNum;
    // Held as doubles, so adding two counts near the 32-bit limit cannot overflow. Counts of 3 and
    // 1 give a share of 0.75; when both are 0 the bar is split in half instead of dividing by
    // zero.
    const double a = saturatingInt32Value(left);
    const double b = saturatingInt32Value(right);
    // Computed in double precision, kept in single as the bar always was.
    const float share = a + b == 0 ? 0.5F : static_cast<float>(a / (a + b));

    // A title 60 narrower than the screen has the same centre as the bar, which starts at 20 and
    // is 100 narrower than the screen.
    sendPersonLabel()->setFrame({0, 0, width - 60, 40});
    sendPersonLabel_->setTextColor(ui::Color::black());
    sendPersonLabel_->setTextAlignment(ui::TextAlignment::Center);
    sendPersonLabel_->setText(readRow ? "客户端已读" : "客户端回复");

    readedNumberLabel()->setFrame({20, 40, 80, 20});
    readedNumberLabel_->setText(commentDetailCountText(left));
    // Ends at the screen's width less 80, which is the bar's right edge, so the right-aligned
    // count sits flush with it.
    unReadNumberLabel()->setFrame({width - 160, 40, 80, 20});
    unReadNumberLabel_->setText(commentDetailCountText(right));

    // The 100 leaves 20 on the left and 80 on the right for the detail caption and its arrow.
    const double barWidth = width - 100;
    proportionBackground()->setFrame({20, 60, barWidth, 30});
    fillProportion(share, barWidth);

    readedYesLabel()->setFrame({20, 90, 80, 20});
    readedYesLabel_->setText(readRow ? "已读" : "已回复");
    readedNoLabel()->setFrame({width - 160, 90, 80, 20});
    readedNoLabel_->setText(readRow ? "未读" : "未回复");

    // Caption and arrow are placed from the bar's frame, so this has to follow the setFrame above.
    // On a screen 400 wide the bar ends at 320, the caption spans 330 to 370 and the arrow 375 to
    // 385.
    const ui::Rect bar = proportionBackground_->frame();
    const auto& caption = readRow ? readDetailLabel() : replyDetailLabel();
    caption->setFrame({bar.maxX() + 10, bar.y(), 40, bar.height()});
    caption->setText("详情");
    const auto& arrow = readRow ? readDetailImage() : replyDetailImage();
    arrow->setFrame({caption->frame().maxX() + 5, bar.y() + 7, 10, 15});
}

void CommentDetailTableViewCell::creatNotificationDetailReadWriteStateCell_MessageDetail(
    const ui::IndexPath& indexPath, const MessageDetailHomeAndSchoolDTO& record) {
    const double width = commentDetailScreenWidth();
    sendPersonLabel()->setFrame({0, 0, width, 40});
    sendPersonLabel_->setTextColor(ui::Color::black());
    sendPersonLabel_->setTextAlignment(ui::TextAlignment::Center);
    sendPersonLabel_->setText(indexPath.row == 0 ? "已读" : "回复");

    readedNumberLabel()->setFrame({20, 40, 80, 20});
    readedNumberLabel_->setText(record.readNum);
    unReadNumberLabel()->setFrame({width - 100, 40, 80, 20});
    unReadNumberLabel_->setText(record.unReadNum);

    // With no caption or arrow in this variant, the bar keeps a margin of 20 on both sides, and
    // the right-hand labels end at its edge.
    const double barWidth = width - 40;
    proportionBackground()->setFrame({20, 60, barWidth, 30});
    fillProportion(0.6, barWidth);

    readedYesLabel()->setFrame({20, 90, 80, 20});
    readedYesLabel_->setText("是");
    readedNoLabel()->setFrame({width - 100, 90, 80, 20});
    readedNoLabel_->setText("否");
    // A hairline along the bottom of a row 120 high: 119.5 plus 0.5.
    line()->setFrame({0, 119.5, width, 0.5});
}

// ---- Vote option row ----

void CommentDetailTableViewCell::creatCommentDetailVoteDetailCell_MessageDetail(
    const ui::IndexPath& indexPath, const MessageDetailHomeAndSchoolDTO& record) {
    // A row without an option, or one whose entry is null, returns before any view is made or
    // changed.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= record.voteJson.size() ||
        !record.voteJson[static_cast<std::size_t>(indexPath.row)]) {
        return;
    }
    const auto& option = *record.voteJson[static_cast<std::size_t>(indexPath.row)];
    const double width = commentDetailScreenWidth();
    sendPersonLabel()->setFrame({20, 0, 200, 44});
    // Options are numbered from 1 while rows count from 0, so row 0 reads "1," followed by its
    // text.
    sendPersonLabel_->setText(fmt::format("{},{}", indexPath.row + 1, option.voteContent));
    const double countX = sendPersonLabel_->frame().maxX();
    // The count takes what the text leaves, up to a right margin of 20: from 220 to 380 on a
    // screen 400 wide.
    sendTimeLabel()->setFrame({countX, 0, width - 20 - countX, 44});
    sendTimeLabel_->setTextColor(ui::Color::hex("#2AA41B"));
    sendTimeLabel_->setTextAlignment(ui::TextAlignment::Right);
    sendTimeLabel_->setText(fmt::format("{}人", option.voteNum));
    line()->setFrame({0, 43.5, width, 0.5});
}

// ---- Photo grid ----

void CommentDetailTableViewCell::fillPhotoGrid(const MessageDetailHomeAndSchoolDTO& record) {
    // A reused cell starts from an empty grid: an earlier message's photos and tags never stay.
    for (const auto& button : photoButtons_) {
        sdk::cancelImageLoad(*button);
        button->removeFromSuperview();
    }
    // The buttons are taken out of the view tree before the list is emptied, as the list is what
    // finds them again.
    photoButtons_.clear();
    if (record.msgAttachmentPicture.empty()) {
        return;
    }
    const ui::Size thumbnail = commentDetailThumbnailSize();
    proportionBackground()->setFrame(
        {15, 0, commentDetailScreenWidth() - 30, 2 * thumbnail.height + 3 * kCommentDetailGridGap});
    const auto self = selfAs(this);
    for (std::size_t i = 0; i < record.msgAttachmentPicture.size(); ++i) {
        const double column = static_cast<double>(i % kCommentDetailGridColumns);
        const double row = static_cast<double>(i / kCommentDetailGridColumns);
        auto button = ui::make<ui::Button>(ui::Rect{kCommentDetailGridGap + column * (thumbnail.width + kCommentDetailGridGap),
                                                    kCommentDetailGridGap + row * (thumbnail.height + kCommentDetailGridGap),
                                                    thumbnail.width, thumbnail.height});
        // The tag is the photo's index in the message, by which the delegate can tell which one
        // was tapped.
        button->setTag(static_cast<int>(i));
        button->addTarget(self, &CommentDetailTableViewCell::bgBtnAction, ui::ControlEvent::TouchUpInside);
        auto picture = ui::make<ui::ImageView>(ui::Rect{0, 0, thumbnail.width, thumbnail.height});
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        button->addSubview(picture);
        const auto& attachment = record.msgAttachmentPicture[i];
        if (!attachment || attachment->attachmentUrl.empty()) {
            // A photo without an address keeps its button and its slot, so the positions and tags
            // of the following ones still match the message.
            picture->setHidden(true);
        } else {
            // The callback holds the view weakly, so a load that finishes after the grid was
            // rebuilt does not keep the old view alive. The image is replaced only when the view
            // still exists and a thumbnail could be made.
            sdk::setImageWithURL(picture, attachment->attachmentUrl, ui::Image::named(kPlaceholderImageName),
                                 [weak = std::weak_ptr<ui::ImageView>(picture)](const sdk::WebImageOutcome& outcome) {
                                     const auto view = weak.lock();
                                     if (const auto thumb = commentDetailThumbnail(outcome.image); view && thumb) {
                                         view->setImage(thumb);
                                     }
                                 });
        }
        proportionBackground_->addSubview(button);
        photoButtons_.push_back(std::move(button));
    }
}

// The row and the image list are ignored here and in the parent version below; both draw the same
// grid from the record.
void CommentDetailTableViewCell::creatDetailImageCell_imageArr_MessageDetail(const ui::IndexPath&,
                                                                             const std::vector<std::string>&,
                                                                             const MessageDetailHomeAndSchoolDTO& record) {
    fillPhotoGrid(record);
}

void CommentDetailTableViewCell::creatParentDetailImageCell_imageArr_MessageDetail(
    const ui::IndexPath&, const std::vector<std::string>&, const MessageDetailHomeAndSchoolDTO& record) {
    fillPhotoGrid(record);
}

void CommentDetailTableViewCell::bgBtnAction(ui::Control& sender) {
    // Locking keeps the delegate alive during the call; once it is gone, a tap does nothing.
    if (const auto delegate = delegate_.lock()) {
        delegate->bgBtnActionCommentDetailTableViewCellDelegate(sender);
    }
}

// ---- Text row ----

void CommentDetailTableViewCell::creatCommentDetailContentCell(const MessageDetailHomeAndSchoolDTO& record) {
    // The same function gives the page its row height, so label and row agree. A label for short
    // text is still 60 high.
    const double height = contentRowHeight(&record);
    sendPersonLabel()->setFrame({20, 0, commentDetailScreenWidth() - 40, height});
    sendPersonLabel_->setTextColor(ui::Color::black());
    // Zero means no limit on lines; with the label's default of one line, longer text would be cut
    // off.
    sendPersonLabel_->setNumberOfLines(0);
    sendPersonLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    sendPersonLabel_->setText(record.msgContent);
}

}  // namespace lumesca
