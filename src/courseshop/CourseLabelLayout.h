#pragma once

#include "platform/ui/Label.h"

namespace lumesca {

// Makes a wrapping label as tall as its text needs at its present width.
inline void fitLabelHeightToWidth(ui::Label& label) {
    ui::Rect frame = label.frame();
    frame.size.height = label.sizeThatFits({frame.width(), 100000}).height;
    label.setFrame(frame);
}

}  // namespace lumesca
