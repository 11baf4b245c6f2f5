#include "platform/ui/WebPagePlainBlock.h"

#include <string>

#include <litehtml/html_tag.h>

namespace ui {

void makeWebPagePlainBlock(litehtml::element& element) {
    const char* const written = element.get_attr("style");
    std::string style = written ? std::string(written) + ";" : std::string();
    style += "display:block !important;float:none !important";
    element.set_attr("style", style.c_str());
    // The engine reads a box's styles with all it holds: reading them again for every box made plain would
    // cost as much again as reading the page.
    auto* const tag = dynamic_cast<litehtml::html_tag*>(&element);
    if (!tag) {
        element.parse_styles();
        return;
    }
    litehtml::elements_vector children;
    children.swap(tag->children());
    tag->parse_styles();
    children.swap(tag->children());
}

}  // namespace ui
