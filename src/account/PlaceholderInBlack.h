#pragma once

#include <string>
#include <utility>

#include "platform/ui/AttributedString.h"
#include "platform/ui/TextField.h"

namespace lumesca {

// The opening pages write their prompts in black, as the rows' values: a prompt there names the row rather
// than hinting at it, so it does not take the phone's light placeholder grey.
inline void setPlaceholderInBlack(ui::TextField& field, std::string placeholder) {
    field.setAttributedPlaceholder(
        ui::AttributedString(std::move(placeholder), {.foregroundColor = ui::Color::black()}));
}

}  // namespace lumesca
