// Any bytes as the text of the rich-text label that shows chat messages and comments, which other users
// write: the emoji pass turns bracketed image names into pictures, the web-address pass finds addresses,
// and the typesetter lays the result out at a width the first byte picks. Touches then land on the
// places the drawing made, as a finger would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/Object.h"
#include "support/FuzzChoice.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"
#include "widgets/TQRichTextEmojiRun.h"
#include "widgets/TQRichTextURLRun.h"
#include "widgets/TQRichTextView.h"

LUMESCA_FUZZ_ENTRY(rich_text)(const std::uint8_t* data, std::size_t size) {
    quietAppFuzzLogs();
    const auto input = splitFuzzChoice(data, size);
    if (!input) {
        return 0;
    }
    const std::uint8_t choice = input->choice;
    const std::string text(input->bytes);

    lumesca::TQRichTextRuns runs;
    lumesca::TQRichTextEmojiRun::analyzeText_runsArray(text, runs);
    lumesca::TQRichTextURLRun::analyzeText_runsArray(text, runs);

    // Widths from a sliver to a wide screen, so lines break everywhere.
    const double width = 1 + (choice & 0x7f) * 3;
    auto label = ui::make<lumesca::TQRichTextView>(ui::Rect{0, 0, width, 400});
    label->setBShowName((choice & 0x80) != 0);
    label->setText(text);
    label->layoutIfNeeded();
    for (const auto& place : label->richTextRunRectDic()) {
        if (!place.run) {
            __builtin_trap();
        }
        label->touchesBegan_withEvent(place.rect.center());
        label->touchesEnded_withEvent(place.rect.center());
    }
    return 0;
}
