#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {
class Button;
class Label;
class TextField;
class View;
}  // namespace ui

namespace lumesca {

// The grey box both phone checks show: the phone row, the code row with its get-code button, and the
// confirm button, each row under a thin rule. The two screens differ only in the sizes and fonts below.
struct PhoneCheckBox {
    struct Style {
        bool phoneFieldFont16 = true;
        double codeLabelFont = 15;
        double codeFieldWidth = 100;
        bool codePlaceholder = true;
        double codeButtonWidth = 80;
        double codeButtonFont = 16;
    };

    // Made with the frame; the fields and buttons have no delegate nor action yet.
    static PhoneCheckBox make(ui::Rect frame, const Style& style);
    // The home-network warning, in its colour and font, two lines at most.
    static std::shared_ptr<ui::Label> makeWarning(ui::Rect frame);

    std::shared_ptr<ui::View> box;
    std::shared_ptr<ui::TextField> phone;
    std::shared_ptr<ui::TextField> code;
    std::shared_ptr<ui::Button> getCode;
    std::shared_ptr<ui::Button> confirm;
};

}  // namespace lumesca
