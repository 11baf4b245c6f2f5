#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextRange.h"

namespace lumesca {

class TQRichTextBaseRun;

// The rich-text label's text on its way to the screen: the attributed text, and which stretches of it
// belong to which run (the "TQRichTextAttribute" of each character).
struct TQRichTextAttributedString {
    struct Claim {
        ui::TextRange range;
        std::shared_ptr<TQRichTextBaseRun> run;
    };

    ui::AttributedString string;
    std::vector<Claim> claims;

    // The run the character at `index` belongs to; a later claim over the same character wins.
    std::shared_ptr<TQRichTextBaseRun> runAt(std::size_t index) const;
};

// What one drawing of the rich-text label shows, in the label's own coordinates (y grows downwards).
struct TQRichTextDrawing {
    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t endGlyph = 0;  // one past the last glyph drawn on the line
        ui::Point origin;          // the pen's start on the baseline
    };
    struct Picture {
        ui::Rect rect;
        ui::ImagePtr image;
    };

    ui::AttributedString text;
    std::vector<ui::TextMetrics::Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<Picture> pictures;
};

// One special stretch of the label's analysed text: a picture standing in for an emoji, or a web address.
class TQRichTextBaseRun : public std::enable_shared_from_this<TQRichTextBaseRun> {
  public:
    enum Type : std::int32_t { URL = 0, Emoji = 1 };

    virtual ~TQRichTextBaseRun() = default;

    // Claims the run's range of the text for this run.
    virtual void replaceTextWithAttributedString(TQRichTextAttributedString& text);
    // Draws the run into `rect`; whether it drew itself (the base draws nothing).
    virtual bool drawRunWithRect(const ui::Rect& rect, TQRichTextDrawing& drawing) const;

    std::int32_t type = URL;
    // The stretch before analysis: the image name or the address.
    std::string originalText;
    ui::Font originalFont = ui::Font::system(12);
    // Where the run stands in the analysed text, in UTF-16 units.
    ui::TextRange range;
    // Whether touches on the run are reported.
    bool isResponseTouch = false;

  protected:
    TQRichTextBaseRun() = default;
};

using TQRichTextRuns = std::vector<std::shared_ptr<TQRichTextBaseRun>>;

}  // namespace lumesca
