/*
 * Finds bracketed emoji names in text, swaps each for a single space and records a run that later
 * draws the image there. The known names come from three tables and are cached between analyses,
 * so a pass normally costs only a scan of the text. Ranges are counted in UTF-16 units of the
 * shortened result, not of the input.
 */
#include "widgets/TQRichTextEmojiRun.h"

#include <memory>
#include <optional>

#include "foundation/EmojiShifterUtil.h"
#include "foundation/EmojiTable.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

void addImageNames(const EmojiTable* table, TQRichTextEmojiRun::ImageNames& names) {
    // A table that is not set adds no names.
    if (table) {
        for (const auto& entry : table->entries()) {
            names.insert(entry.imageName);
        }
    }
}

// The image names of the manager's current tables, rebuilt only when a table was replaced since the last
// analysis: tables are immutable once set, so their identity tells whether they changed. Main thread only,
// as the label is.
class EmojiImageNameCache {
  public:
    static EmojiImageNameCache& shared() {
        static EmojiImageNameCache cache;
        return cache;
    }

    const TQRichTextEmojiRun::ImageNames& names() {
        const auto& manager = InputContentInChatViewManger::sharedInstance();
        const auto topic = manager.Global_TopicEmoji();
        const auto web = manager.Global_WebEmoji();
        // Weak pointers let a replaced table be freed, and they avoid mistaking a new table for an
        // old one that had the same address. The picture emoticon table is not compared here, so a
        // change to it alone would not cause a rebuild.
        if (!names_ || topic_.lock() != topic || web_.lock() != web) {
            names_ = TQRichTextEmojiRun::emojiStringArray();
            topic_ = topic;
            web_ = web;
        }
        return *names_;
    }

  private:
    EmojiImageNameCache() = default;

    std::weak_ptr<const EmojiTable> topic_;
    std::weak_ptr<const EmojiTable> web_;
    std::optional<TQRichTextEmojiRun::ImageNames> names_;
};

// Expects one of the two opening brackets; whatever is not "(" is treated as "[".
char16_t closingBracketOf(char16_t opening) {
    return opening == u'(' ? u')' : u']';
}

}  // namespace

TQRichTextEmojiRun::TQRichTextEmojiRun() {
    type = Emoji;
    isResponseTouch = false;
}

bool TQRichTextEmojiRun::drawRunWithRect(const ui::Rect& rect, TQRichTextDrawing& drawing) const {
    auto image = ui::Image::named(originalText);
    // Images the app does not ship exist by name only, with no size: nothing to draw then.
    if (image && image->size().width > 0 && image->size().height > 0) {
        drawing.pictures.push_back({rect, std::move(image)});
    }
    return true;
}

TQRichTextEmojiRun::ImageNames TQRichTextEmojiRun::emojiStringArray() {
    const auto& manager = InputContentInChatViewManger::sharedInstance();
    ImageNames names;
    addImageNames(manager.Global_TopicEmoji().get(), names);
    addImageNames(manager.Global_WebEmoji().get(), names);
    addImageNames(&EmojiShifterUtil::pictureEmoticonTable(), names);
    return names;
}

std::string TQRichTextEmojiRun::analyzeText_runsArray(std::string_view text, TQRichTextRuns& runs) {
    return Utf16::toUtf8(analyzeUnits(Utf16::fromUtf8(text), runs));
}

std::u16string TQRichTextEmojiRun::analyzeUnits(std::u16string_view units, TQRichTextRuns& runs) {
    const ImageNames& names = EmojiImageNameCache::shared().names();
    std::u16string result;
    result.reserve(units.size());
    std::u16string token;
    char16_t closing = 0;
    // A pending token is held back from the result until it is known to be a name or plain text.
    // If "[57]" is a known name, "Hi [57]!" gives "Hi ", then a run at {3, 1} with its space, then
    // "!".
    for (std::size_t index = 0; index < units.size(); ++index) {
        const char16_t unit = units[index];
        const bool opening = unit == u'(' || unit == u'[';
        // Outside a token, characters go straight to the result, closing brackets included.
        if (!opening && token.empty()) {
            result += unit;
            continue;
        }
        if (opening) {
            // A new opening bracket cuts the pending token short: it was plain text.
            result += token;
            token.clear();
            closing = closingBracketOf(unit);
        }
        token += unit;
        // The end of the text also settles the token, otherwise an unclosed one such as "[57"
        // would be lost. A closing bracket of the other kind does not end it.
        if ((!opening && unit == closing) || index + 1 == units.size()) {
            if (const std::string name = Utf16::toUtf8(token); names.contains(name)) {
                auto run = std::make_shared<TQRichTextEmojiRun>();
                // The size is read before the space is appended, so it is the index that space
                // will get.
                run->range = {result.size(), 1};
                run->originalText = name;
                // Marks the name as already replaced, so that preparing the text only sets
                // attributes and does not replace characters again.
                run->placedOnSpace_ = true;
                runs.push_back(std::move(run));
                result += u' ';
            } else {
                result += token;
            }
            token.clear();
        }
    }
    return result;
}

}  // namespace lumesca
