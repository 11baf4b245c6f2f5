#include "widgets/TQRichTextBaseRun.h"

#include <ranges>

namespace lumesca {

std::shared_ptr<TQRichTextBaseRun> TQRichTextAttributedString::runAt(std::size_t index) const {
    for (const auto& claim : std::views::reverse(claims)) {
        if (claim.range.contains(index)) {
            return claim.run;
        }
    }
    return nullptr;
}

void TQRichTextBaseRun::replaceTextWithAttributedString(TQRichTextAttributedString& text) {
    text.claims.push_back({range, shared_from_this()});
}

bool TQRichTextBaseRun::drawRunWithRect(const ui::Rect&, TQRichTextDrawing&) const {
    return false;
}

}  // namespace lumesca
