#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "widgets/TQRichTextBaseRun.h"

namespace lumesca {

// A web address in the label's text, drawn blue and underlined; touches on it are reported.
class TQRichTextURLRun : public TQRichTextBaseRun {
  public:
    TQRichTextURLRun();

    void replaceTextWithAttributedString(TQRichTextAttributedString& text) override;

    // The web-address pass: a run for every address in `text` (scheme http or https in any case, host,
    // optional port and path), appended to `runs`; the text itself is returned unchanged.
    static std::string analyzeText_runsArray(std::string_view text, TQRichTextRuns& runs);
    static void analyzeUnits(std::u16string_view units, TQRichTextRuns& runs);

    // Hands a touched run's address to the system when the run is a web address; whether it did.
    static bool openTouchedLink(const std::shared_ptr<TQRichTextBaseRun>& run);
};

}  // namespace lumesca
