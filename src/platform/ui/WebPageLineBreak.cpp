/*
 * Lays out a line break through the engine's own render, then gives it a full line's height when
 * nothing visible shares its line. That is decided by looking back through its siblings in the
 * parent.
 */
#include "platform/ui/WebPageLineBreak.h"

namespace ui {

int WebPageLineBreak::render(int x, int y, int max_width, bool second_pass) {
    const int width = litehtml::el_break::render(x, y, max_width, second_pass);
    if (startsItsLine()) {
        m_pos.height = line_height();
    }
    return width;
}

bool WebPageLineBreak::startsItsLine() const {
    const auto container = parent();
    if (!container) {
        return true;
    }
    const auto count = static_cast<int>(container->get_children_count());
    // Stays at the count if this break is not among the children, and the search then starts from
    // the last child.
    int self = count;
    for (int index = 0; index < count; ++index) {
        if (container->get_child(index).get() == this) {
            self = index;
            break;
        }
    }
    // White space at the start of a line does not show, so it does not count as something on the line.
    for (int index = self - 1; index >= 0; --index) {
        const auto before = container->get_child(index);
        if (before->is_white_space()) {
            continue;
        }
        const auto display = before->get_display();
        const bool inLine =
            display == litehtml::display_inline || display == litehtml::display_inline_block ||
            display == litehtml::display_inline_text || display == litehtml::display_inline_table;
        // The nearest sibling that is not white space decides alone: in "a<br><br>b" the first
        // break meets the text and keeps its height, the second meets a break and gets a line.
        return before->is_break() || !inLine;
    }
    return true;
}

}  // namespace ui
