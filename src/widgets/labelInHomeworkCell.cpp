/*
 * Converts emoji codes before a text reaches the rich-text base view, and decides who hears of a
 * touch. A touch begin goes either to the base view, when it lands on a web address that may take
 * it, or to the weakly held cell delegate.
 */
#include "widgets/labelInHomeworkCell.h"

#include <algorithm>

#include "foundation/EmojiCodeText.h"

namespace lumesca {

std::string labelInHomeworkCell::convertEmojiCodes(std::string_view text) {
    return EmojiCodeText::withImageNames(text);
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
    // Without a run delegate, even a touch on an address belongs to the whole label.
    if (linksTakeTouches_ && delegage() && linkAt(location)) {
        TQRichTextView::touchesBegan_withEvent(location);
        return;
    }
    if (const auto listener = cellDelegate_.lock()) {
        // The listener may drop the last other reference to this label, so it is held until the
        // callback returns.
        const auto keepAlive = selfAs(this);
        listener->labelInHomeworkCellTouchedCallback();
    }
}

}  // namespace lumesca
