/*
 * Builds buttons whose frame, look and touch-up-inside action are set before they are returned.
 * The variant with a title and an image builds on the plain titled one and adds the background
 * afterwards. The variant with two images has no title and makes its own custom button.
 */
#include "foundation/ButtonCreate.h"

#include "platform/ui/Image.h"

namespace lumesca::ButtonCreate {

std::shared_ptr<ui::Button> createButtonWithFrame_Title_Target_Selector_Image(ui::Rect frame,
                                                                              std::string title,
                                                                              const void* target,
                                                                              ui::Control::Action action,
                                                                              std::string_view imageName) {
    // Title and action are moved on here, so neither may be used below this call.
    auto button =
        createButtonWithFrame_Title_Target_Selector(frame, std::move(title), target, std::move(action));
    button->setBackgroundImage(ui::Image::named(imageName));
    return button;
}

std::shared_ptr<ui::Button> createButtonWithFrame_Target_Selector_Image_ImagePressed(
    ui::Rect frame, const void* target, ui::Control::Action action, std::string_view imageName,
    std::string_view pressedImageName) {
    auto button = ui::make<ui::Button>(frame, ui::ButtonType::Custom);
    // The pointer just labels the action for a later removeTarget; whatever the action itself uses
    // has to be kept alive by its captures.
    button->addTarget(target, ui::ControlEvent::TouchUpInside, std::move(action));
    button->setBackgroundImage(ui::Image::named(imageName));
    // The state is passed explicitly, so the pressed picture does not replace the normal one set
    // just before.
    button->setBackgroundImage(ui::Image::named(pressedImageName), ui::ControlState::Highlighted);
    return button;
}

std::shared_ptr<ui::Button> createButtonWithFrame_Title_Target_Selector(ui::Rect frame, std::string title,
                                                                        const void* target,
                                                                        ui::Control::Action action) {
    auto button = ui::make<ui::Button>(frame, ui::ButtonType::System);
    button->setTitle(std::move(title));
    button->addTarget(target, ui::ControlEvent::TouchUpInside, std::move(action));
    return button;
}

}  // namespace lumesca::ButtonCreate
