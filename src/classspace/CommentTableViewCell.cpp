/*
 * Joins a commenter's name and text into one line and shows it in a single label that the cell
 * owns. The label is built once in init, so init must run before the first draw; each later draw
 * refills it and sets its size anew.
 */
#include "classspace/CommentTableViewCell.h"

#include "foundation/FontSizeUtil.h"
#include "platform/ui/Screen.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {

std::string classSpaceCommentLine(const CSCommentItem& comment) {
    return comment.strUserName + ":" + comment.strContent;
}

CommentTableViewCell::CommentTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void CommentTableViewCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    // Only the origin of this frame lasts, since each draw replaces the width and height.
    replyDetailLabel_ = ui::make<labelInHomeworkCell>(ui::Rect{0, 0, ui::Screen::main().width() - 20, 30});
    replyDetailLabel_->setTextColor(ui::Color::black());
    replyDetailLabel_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(replyDetailLabel_);
}

void CommentTableViewCell::drawUIWithData_withWidth(const std::optional<CSCommentItem>& data, double width,
                                                    std::optional<double> measuredLineHeight) {
    if (!data) {
        return;
    }
    comment_ = data;
    const ui::Font font = ui::Font::system(kFontSize);
    replyDetailLabel_->setLineSpacing(0);
    replyDetailLabel_->setFont(font);
    const std::string line = classSpaceCommentLine(*data);
    replyDetailLabel_->analyze_showComment(line, true);
    auto frame = replyDetailLabel_->frame();
    frame.size.width = width;
    // Known emoji codes are measured as the three characters they are drawn about as wide as.
    double lineHeight = measuredLineHeight.value_or(0);
    if (!measuredLineHeight) {
        // The fraction is cut off, so a width of 299.5 measures as 299 and the text isn't measured
        // wider than the label.
        const auto textWidth = static_cast<std::int32_t>(width);
        lineHeight = FontSizeUtil::sizeOfString_withFont_withWidth(line, font, textWidth).height;
    }
    frame.size.height = lineHeight + 10;
    replyDetailLabel_->setFrame(frame);
}

}  // namespace lumesca
