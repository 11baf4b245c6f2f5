/*
 * Reserves room for a picture inside the text by giving one space an attachment sized from the
 * run's font, then claims that space for the run.
 */
#include "widgets/TQRichTextImageRun.h"

#include "platform/ui/TextMetrics.h"

namespace lumesca {
namespace {

constexpr double kPictureGrowth = 1.1;

}  // namespace

double TQRichTextImageRun::ascent() const {
    return ui::TextMetrics::ascender(originalFont) * kPictureGrowth;
}

double TQRichTextImageRun::descent() const {
    return ui::TextMetrics::descender(originalFont) * kPictureGrowth;
}

// Equals ascent minus descent, so the room is square: with an ascender of 10 and a descender of -2
// it is 13.2 each way.
double TQRichTextImageRun::width() const {
    return (ui::TextMetrics::ascender(originalFont) - ui::TextMetrics::descender(originalFont)) *
           kPictureGrowth;
}

void TQRichTextImageRun::replaceTextWithAttributedString(TQRichTextAttributedString& text) {
    // Read before any replacement, so the new space keeps the other attributes of the text it
    // stands for.
    ui::TextAttributes attributes = text.string.attributesAt(range.location);
    attributes.font = originalFont;
    // An attachment without an image only reserves its room; the run draws the picture itself.
    attributes.attachment = ui::TextAttachment{nullptr, {0, descent(), width(), ascent() - descent()}};
    if (standsOnItsSpace()) {
        text.string.setAttributes(range, attributes);
    } else {
        text.string.replaceCharacters(range, ui::AttributedString(" ", attributes));
    }
    TQRichTextBaseRun::replaceTextWithAttributedString(text);
}

}  // namespace lumesca
