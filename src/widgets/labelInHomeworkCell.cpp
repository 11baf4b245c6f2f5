#include "widgets/labelInHomeworkCell.h"

#include <algorithm>
#include <optional>

#include "foundation/EmojiShifterUtil.h"
#include "foundation/TextPattern.h"

namespace lumesca {
namespace {

const std::optional<TextPattern>& emojiCodePattern() {
    static const auto pattern = TextPattern::compile(R"(\(#\w*\)|\[#\w*\])");
    return pattern;
}

}  // namespace

std::string labelInHomeworkCell::convertEmojiCodes(std::string_view text) {
    // Most texts hold no code at all.
    if (text.find('#') == std::string_view::npos || !emojiCodePattern()) {
        return std::string(text);
    }
    // One pass in text order, so a picture's name, once written, is never read again as a code.
    std::string converted;
    converted.reserve(text.size());
    std::size_t copied = 0;
    for (const auto& match : emojiCodePattern()->matches(text)) {
        // Every occurrence of a code is a match of the pattern, so the code's next occurrence is this match.
        const std::size_t at = text.find(match.text, copied);
        if (at == std::string_view::npos) {
            continue;
        }
        converted.append(text.substr(copied, at - copied));
        const auto imageName = EmojiShifterUtil::getOrginal(match.text);
        converted.append(imageName ? *imageName : match.text);
        copied = at + match.text.size();
    }
    converted.append(text.substr(copied));
    return converted;
}

std::string labelInHomeworkCell::analyze_showComment(std::string_view text, bool showName) {
    setBShowName(showName);
    std::string converted = convertEmojiCodes(text);
    setText(converted);
    return converted;
}

void labelInHomeworkCell::analyze(std::string_view text) {
    setText(convertEmojiCodes(text));
}

bool labelInHomeworkCell::linkAt(ui::Point location) const {
    const auto& places = richTextRunRectDic();
    return std::any_of(places.begin(), places.end(), [location](const RunPlace& place) {
        return place.run && place.run->type == TQRichTextBaseRun::URL && place.rect.contains(location);
    });
}

void labelInHomeworkCell::touchesBegan_withEvent(ui::Point location) {
    if (linksTakeTouches_ && delegage() && linkAt(location)) {
        TQRichTextView::touchesBegan_withEvent(location);
        return;
    }
    if (const auto listener = cellDelegate_.lock()) {
        const auto keepAlive = selfAs(this);
        listener->labelInHomeworkCellTouchedCallback();
    }
}

}  // namespace lumesca
