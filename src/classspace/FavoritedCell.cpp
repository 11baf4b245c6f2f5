/*
 * Shows one entry as a table row whose height follows its text. The init method creates the four
 * views with provisional frames, and setCurrentData fills them, measures the converted text and
 * then places the avatar and the time around it. Absent fields become empty strings, so a reused
 * row drops its earlier values.
 */
#include "classspace/FavoritedCell.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/StringReplace.h"
#include "foundation/TextPattern.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

// Compiled once, on first use. The pattern takes word characters only: "(#ab1)" and the bare "(#)"
// match, while "(#a b)" does not.
const std::optional<TextPattern>& favoritedCellTopicCodePattern() {
    static const auto pattern = TextPattern::compile(R"(\(#\w*\))");
    return pattern;
}

std::shared_ptr<ui::Label> favoritedCellLabel(ui::Rect frame, double fontSize, ui::TextAlignment alignment) {
    auto label = ui::make<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(alignment);
    label->setFont(ui::Font::system(fontSize));
    return label;
}

}  // namespace

FavoritedCell::FavoritedCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void FavoritedCell::init() {
    ui::TableViewCell::init();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    head_ = ui::make<ui::ImageView>(ui::Rect{15, 5, 30, 30});
    head_->setImage(ui::Image::named("avatar_0"));
    name_ = favoritedCellLabel({70, 10, 120, 20}, 11, ui::TextAlignment::Left);
    content_ = ui::make<labelInHomeworkCell>(ui::Rect{70, 30, 120, 20});
    content_->setBackgroundColor(ui::Color::clear());
    content_->setFont(ui::Font::system(14));
    time_ = favoritedCellLabel({200, 50, 110, 20}, 11, ui::TextAlignment::Right);
    addSubview(head_);
    addSubview(name_);
    addSubview(content_);
    addSubview(time_);
}

// Matches are found in the untouched input while the copy is edited, so replacements do not shift
// the search. Codes the table lacks stay as typed, and without a table or pattern the text comes
// back unchanged.
std::string FavoritedCell::analyze(std::string_view text) {
    std::string result(text);
    const auto table = InputContentInChatViewManger::sharedInstance().Global_TopicEmoji();
    if (!table || !favoritedCellTopicCodePattern()) {
        return result;
    }
    for (const auto& match : favoritedCellTopicCodePattern()->matches(text)) {
        if (const auto entry = table->imageNameFor(match.text)) {
            StringReplace::replaceEverywhere(result, match.text, *entry);
        }
    }
    return result;
}

void FavoritedCell::setCurrentData(const nlohmann::json& data) {
    name_->setText(dtoStringForKey(data, "contentUserName").value_or(""));
    const std::string text = analyze(dtoStringForKey(data, "content").value_or(""));
    content_->setText(text);
    auto contentFrame = content_->frame();
    contentFrame.size = FontSizeUtil::sizeOfString_withFont(text, content_->font());
    content_->setFrame(contentFrame);
    time_->setText(dtoStringForKey(data, "time").value_or(""));
    // The 50 is the 30 above the text plus the 20 of the time line below it. Text 20 high gives a
    // row of 70, with the avatar at 20 and the time from 50 to 70.
    const double rowHeight = contentFrame.height() + 50;
    head_->setFrame({15, (rowHeight - 30) / 2, 30, 30});
    time_->setFrame({200, contentFrame.maxY(), 110, 20});
}

}  // namespace lumesca
