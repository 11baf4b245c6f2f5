#include "platform/ui/WebPageRoot.h"

namespace ui {

void WebPageRoot::parse_styles(bool is_reparse) {
    litehtml::html_tag::parse_styles(is_reparse);
    const WebPageTableBoxWork work = boundWebPageTableBoxes(*this, limits_);
    // Made a plain block, it reads its own styles again with what it holds set aside: what the reading of the
    // whole page left stands.
    if (!children().empty()) {
        tableBoxWork_ = work;
    }
}

}  // namespace ui
