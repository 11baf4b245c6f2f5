/*
 * Fills a table row with one reply line. init creates the label 20 points narrower than the
 * screen, so it must run before any data is drawn. Drawing joins names and text into one string,
 * colours the two names by range, then fits the label's height to the wrapped text.
 */
#include "classspace/ReplyTableViewCell.h"

#include "foundation/Utf16.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca {
namespace {

constexpr std::string_view kReplyCellJoin = "回复";

}  // namespace

ReplyTableViewCell::ReplyTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void ReplyTableViewCell::init() {
    ui::TableViewCell::init();
    setBackgroundColor(ui::Color::white());
    replyDetailLabel_ = ui::make<ui::Label>(ui::Rect{0, 0, ui::Screen::main().width() - 20, 30});
    replyDetailLabel_->setBackgroundColor(ui::Color::rgb(239, 239, 239));
    replyDetailLabel_->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(replyDetailLabel_);
}

void ReplyTableViewCell::drawUIWithData_withWidth(const std::optional<CSReplyItem>& data, double /*width*/) {
    if (!data) {
        return;
    }
    const ui::Font font = ui::Font::system(kFontSize);
    replyDetailLabel_->setNumberOfLines(0);
    replyDetailLabel_->setFont(font);
    replyDetailLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);

    const std::string text = data->strReplyUserName + std::string(kReplyCellJoin) + data->strOUserName + ":" +
                             data->strReplyContent;
    const auto nameColour = ui::Color::rgb(68, 200, 243);
    ui::AttributedString attributed(text, ui::TextAttributes{.font = font});
    // The replier's name is the first occurrence of it, which is where the line starts.
    if (const auto replier = text.find(data->strReplyUserName); replier != std::string::npos) {
        // Colour ranges count UTF-16 units while find returns a byte offset, so the text before
        // the name is measured again. In UTF-8 "老师" takes 6 bytes but only 2 units.
        attributed.addForegroundColor(
            {Utf16::length(std::string_view(text).substr(0, replier)), Utf16::length(data->strReplyUserName)},
            nameColour);
    }
    if (const auto join = text.find(kReplyCellJoin); join != std::string::npos) {
        // The 2 steps over the joining word's two UTF-16 units. In "Ann回复Bob:hi" the join is at 3,
        // so the second name is coloured from 5 for 3 units.
        attributed.addForegroundColor(
            {Utf16::length(std::string_view(text).substr(0, join)) + 2, Utf16::length(data->strOUserName)},
            nameColour);
    }
    replyDetailLabel_->setAttributedText(std::move(attributed));

    auto frame = replyDetailLabel_->frame();
    // Measured with the same font and width the label uses, plus 10 points of room. Only the
    // height changes, so a reused row does not keep the height of its last reply.
    frame.size.height = ui::TextMetrics::measure(text, font, frame.width()).height + 10;
    replyDetailLabel_->setFrame(frame);
}

}  // namespace lumesca
