#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"

// Buttons made in one call, with an action for touch up inside. `target` identifies the action for
// removeTarget and is not retained.
namespace lumesca::ButtonCreate {

// A system button with the title and the named image as background, both for the normal state.
std::shared_ptr<ui::Button> createButtonWithFrame_Title_Target_Selector_Image(ui::Rect frame,
                                                                              std::string title,
                                                                              const void* target,
                                                                              ui::Control::Action action,
                                                                              std::string_view imageName);

// A custom button with the named backgrounds for the normal and the highlighted state.
std::shared_ptr<ui::Button> createButtonWithFrame_Target_Selector_Image_ImagePressed(
    ui::Rect frame, const void* target, ui::Control::Action action, std::string_view imageName,
    std::string_view pressedImageName);

// A system button with the title for the normal state.
std::shared_ptr<ui::Button> createButtonWithFrame_Title_Target_Selector(ui::Rect frame, std::string title,
                                                                        const void* target,
                                                                        ui::Control::Action action);

}  // namespace lumesca::ButtonCreate
