/*
 * Finds web addresses in text, styles them as links and opens one when asked. Both analysis
 * functions share one pattern and append a run per match without altering the text, so the ranges
 * hold only while that text keeps its length; a pass that shortens it, as the emoji pass does, has
 * to come first.
 */
#include "widgets/TQRichTextURLRun.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/TextPattern.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Color.h"

namespace lumesca {
namespace {

const std::optional<TextPattern>& webAddressPattern() {
    // Compiled once, on the first call, and then shared. If compiling fails the value stays empty
    // and the passes add no runs.
    static const auto pattern = TextPattern::compile(
        R"(\bhttps?://[a-zA-Z0-9\-.]+(?::(\d+))?(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)",
        TextPattern::CaseInsensitive);
    return pattern;
}

void appendRuns(std::vector<TextPattern::Match> matches, TQRichTextRuns& runs) {
    for (auto& match : matches) {
        auto run = std::make_shared<TQRichTextURLRun>();
        run->range = match.range;
        run->originalText = std::move(match.text);
        runs.push_back(std::move(run));
    }
}

}  // namespace

TQRichTextURLRun::TQRichTextURLRun() {
    type = URL;
    isResponseTouch = true;
}

void TQRichTextURLRun::replaceTextWithAttributedString(TQRichTextAttributedString& text) {
    // Each stretch keeps its other attributes (font, a name colour does not reach into an address).
    std::vector<std::pair<ui::TextRange, ui::TextAttributes>> stretches;
    // Cuts the address at attribute boundaries: a range from 5 to 20 over parts 0 to 10 and 10 to
    // 30 gives 5 to 10 and 10 to 20. The pieces are collected first because setting attributes
    // changes the very runs being walked.
    for (const auto& part : text.string.runs()) {
        const std::size_t start = std::max(part.range.location, range.location);
        const std::size_t end = std::min(part.range.end(), range.end());
        // Parts that do not overlap the address end up with start at or past end and are skipped.
        if (start < end) {
            ui::TextAttributes attributes = part.attributes;
            attributes.foregroundColor = ui::Color::blue();
            attributes.underline = true;
            stretches.emplace_back(ui::TextRange{start, end - start}, std::move(attributes));
        }
    }
    for (const auto& [stretch, attributes] : stretches) {
        text.string.setAttributes(stretch, attributes);
    }
    TQRichTextBaseRun::replaceTextWithAttributedString(text);
}

std::string TQRichTextURLRun::analyzeText_runsArray(std::string_view text, TQRichTextRuns& runs) {
    if (webAddressPattern()) {
        appendRuns(webAddressPattern()->matches(text), runs);
    }
    return std::string(text);
}

void TQRichTextURLRun::analyzeUnits(std::u16string_view units, TQRichTextRuns& runs) {
    if (webAddressPattern()) {
        appendRuns(webAddressPattern()->matches(units), runs);
    }
}

bool TQRichTextURLRun::openTouchedLink(const std::shared_ptr<TQRichTextBaseRun>& run) {
    // A touch that hit no run arrives as null, and an emoji run holds an image name instead of an
    // address; neither reaches the opener.
    if (!run || run->type != TQRichTextBaseRun::URL) {
        return false;
    }
    return os::URLOpener::shared().openURL(run->originalText);
}

}  // namespace lumesca
