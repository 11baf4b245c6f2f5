/*
 * Keeps track of which run owns which characters, as a list of claims that is searched from the
 * newest back.
 */
#include "widgets/TQRichTextBaseRun.h"

#include <iterator>

namespace lumesca {

std::shared_ptr<TQRichTextBaseRun> TQRichTextAttributedString::runAt(std::size_t index) const {
    for (auto claim = claims.rbegin(); claim != claims.rend(); ++claim) {
        if (claim->range.contains(index)) {
            return claim->run;
        }
    }
    return nullptr;
}

void TQRichTextBaseRun::replaceTextWithAttributedString(TQRichTextAttributedString& text) {
    // Needs a run already owned by a shared_ptr; the claim keeps the run alive.
    text.claims.push_back({range, shared_from_this()});
}

bool TQRichTextBaseRun::drawRunWithRect(const ui::Rect&, TQRichTextDrawing&) const {
    return false;
}

}  // namespace lumesca
