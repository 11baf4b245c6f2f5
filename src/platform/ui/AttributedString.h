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
    };

    static constexpr std::string_view kAttachmentCharacter = "\xEF\xBF\xBC";

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});
    static AttributedString attachment(TextAttachment attachment);

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }
    bool empty() const { return text_.empty(); }
    const std::vector<Run>& runs() const { return runs_; }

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

    bool operator==(const AttributedString&) const = default;

  private:
    template <class Change>
    void changeAttributes(TextRange range, Change change);
    void splitAt(std::size_t index);
    void mergeRuns();

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;  // contiguous, covering [0, length_)
};

}  // namespace ui
