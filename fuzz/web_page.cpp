// Any bytes as a page a web view shows (a post body, a downloaded text document, a page of HTML data):
// parsed, laid out at a width the first byte picks, its body height given to a script and drawn, scrolled to
// its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/Renderer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "support/FuzzChoice.h"
#include "support/FuzzEntry.h"
#include "support/QuietLogs.h"

LUMESCA_FUZZ_ENTRY(web_page)(const std::uint8_t* data, std::size_t size) {
    quietFuzzLogs();
    const auto input = splitFuzzChoice(data, size);
    if (!input) {
        return 0;
    }
    auto web = ui::make<ui::WebView>(ui::Rect{0, 0, 20.0 + input->choice, 120});
    web->loadHTMLString(std::string(input->bytes), "http://files.example/pages/");
    web->stringByEvaluatingJavaScript("document.body.offsetHeight");
    // Boxes instead of glyphs: the fonts are not what is under test, and drawing stays fast.
    ui::renderWithTextBoxes(*web, 1.0);
    web->scrollView()->setContentOffset(web->scrollView()->maximumContentOffset());
    ui::renderWithTextBoxes(*web, 1.0);
    return 0;
}
