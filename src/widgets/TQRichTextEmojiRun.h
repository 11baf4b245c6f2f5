#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "widgets/TQRichTextImageRun.h"

namespace lumesca {

// A picture emoji in the label's text: its image name ("[57]") stands in the text given to the label and
// is drawn as that image over one space. Touches on it are not reported.
class TQRichTextEmojiRun : public TQRichTextImageRun {
  public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using ImageNames = std::unordered_set<std::string, NameHash, std::equal_to<>>;

    TQRichTextEmojiRun();

    // Draws the image named exactly `originalText`, where the app has one; it has drawn itself either way.
    bool drawRunWithRect(const ui::Rect& rect, TQRichTextDrawing& drawing) const override;

    // The image names the label draws as pictures: the image names of the topic emoji table, of the web
    // emoji table and of the picture emoticon table. Built anew at each call.
    static ImageNames emojiStringArray();

    // The emoji pass: every bracketed image name in `text` becomes one space and an emoji run appended to
    // `runs`, whose range is that space in the returned text. A token opens with "(" or "[" and ends with
    // the matching closing bracket, whichever brackets the rest of the text holds; a token that is no
    // image name, is cut short by a new opening bracket or never closes stays plain text.
    static std::string analyzeText_runsArray(std::string_view text, TQRichTextRuns& runs);
    // The same pass over UTF-16 units, with the names the current tables give.
    static std::u16string analyzeUnits(std::u16string_view units, TQRichTextRuns& runs);

  protected:
    bool standsOnItsSpace() const override { return placedOnSpace_ && range.length == 1; }

  private:
    // Set by the emoji pass, which leaves one space where the image name stood.
    bool placedOnSpace_ = false;
};

}  // namespace lumesca
