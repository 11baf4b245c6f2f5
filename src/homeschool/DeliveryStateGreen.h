#pragma once

#include "platform/ui/Color.h"

namespace lumesca {

// The green the delivery counts and states are written in on white: the app's deep green, which reads
// there, where the platform's pure green can hardly be told from the white.
inline ui::Color deliveryStateGreen() {
    return ui::Color::hex("00A67E");
}

}  // namespace lumesca
