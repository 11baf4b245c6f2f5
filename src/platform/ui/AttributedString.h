#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextRange.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Utf16Text.h"

namespace ui {

// A picture that takes the place of one character (U+FFFC) in attributed text.
struct TextAttachment {
    ImagePtr image;
    Rect bounds;  // its size on the line; an empty size takes the image's
    bool operator==(const TextAttachment&) const = default;
};

// What one character of attributed text carries; absent values fall back to the holder's defaults.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    bool strikethrough = false;
    bool underline = false;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<TextAttachment> attachment;
    std::optional<std::string> link;
    bool operator==(const TextAttributes&) const = default;
};

// Text with attributes on ranges of UTF-16 units. Ranges are always widened to whole characters, so an
// attribute never lands on half a surrogate pair.
class AttributedString {
  public:
    // One stretch of characters sharing the same attributes.
    struct Run {
        TextRange range;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    static constexpr std::string_view kAttachmentCharacter = "\xEF\xBF\xBC";

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});
    static AttributedString attachment(TextAttachment attachment);

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }
    bool empty() const { return text_.empty(); }
    const std::vector<Run>& runs() const { return runs_; }
    // `range` clamped to the text and widened to whole characters (see utf16::wholeCharacters), found from
    // the place of the last edit: a caret moving along with the typing costs the same in any length of text.
    TextRange wholeCharacters(TextRange range) const;

    // The attributes of the character at a UTF-16 index (empty past the end).
    TextAttributes attributesAt(std::size_t index) const;
    std::vector<TextAttachment> attachments() const;

    void setAttributes(TextRange range, const TextAttributes& attributes);
    void addFont(TextRange range, const Font& font);
    void addForegroundColor(TextRange range, const Color& color);
    void addBackgroundColor(TextRange range, const Color& color);
    void addStrikethrough(TextRange range, bool on = true);
    void addParagraphStyle(TextRange range, const ParagraphStyle& style);
    void addLink(TextRange range, std::string link);

    void append(const AttributedString& other);
    void append(std::string_view text, const TextAttributes& attributes = {});
    void insert(std::size_t index, const AttributedString& other);
    void replaceCharacters(TextRange range, const AttributedString& replacement);
    void deleteCharacters(TextRange range);
    AttributedString substring(TextRange range) const;

    // The characters as laid out: in their runs' fonts (`defaultFont` where a run has none), attachments as
    // wide and tall as they show, numbered in UTF-16 units from `firstUtf16Index`.
    std::vector<TextMetrics::Glyph> glyphs(const Font& defaultFont, std::size_t firstUtf16Index = 0) const;
    // The widest line spacing its paragraph styles ask for: the spacing of its layout.
    double lineSpacing() const;
    // The laid-out text within `maxWidth` (0: unlimited); fonts missing from the runs are `defaultFont`.
    TextMetrics::Layout layout(double maxWidth, const Font& defaultFont = Font::system(12),
                               int maxLines = 0) const;
    // The room the text takes, as the phone's bounding-rect query answers it (origin zero, not rounded).
    Rect boundingRect(Size maxSize, const Font& defaultFont = Font::system(12)) const;

    bool operator==(const AttributedString& other) const {
        return text_ == other.text_ && runs_ == other.runs_;
    }

  private:
    struct Places {
        utf16::Position start;
        utf16::Position end;
    };
    // The places of `range` after wholeCharacters.
    Places placesOf(TextRange range) const;
    // The known place nearest to UTF-16 index `index`: the start, the end or the end of the last edit.
    utf16::Position knownPlaceNear(std::size_t index) const;
    template <class Change>
    void changeAttributes(TextRange range, Change change);
    void splitAt(std::size_t index);
    void mergeRuns();

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;  // contiguous, covering [0, length_)
    // Where the last edit's replacement ends, so the next key's place is found from there.
    utf16::Position lastEdit_;
    // Bytes that are no UTF-8 make an edit rewrite the whole text in well-formed UTF-8, as they show.
    bool wellFormed_ = true;
};

}  // namespace ui
