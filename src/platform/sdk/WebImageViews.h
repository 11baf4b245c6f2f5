#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/WebImageManager.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Image.h"

namespace ui {
class Button;
class ImageView;
class View;
}  // namespace ui

namespace sdk {

// Remote pictures shown in views through the shared WebImageManager. A picture in the cache shows at once;
// otherwise the placeholder shows until the picture arrives, and stays when the load fails. A view has one
// load at a time: a new one (or cancelImageLoad) replaces the one before, whose answer is then ignored, and
// a view that is gone is left alone. The completion hears every load that is not replaced. Main thread only.
void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     ui::ImagePtr placeholder = nullptr, WebImageManager::Completion completion = {});

// The same for a button's background picture in one state.
void setBackgroundImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                               ui::ControlState state, ui::ImagePtr placeholder = nullptr,
                               WebImageManager::Completion completion = {});

void cancelImageLoad(const ui::View& view);

// The URL last given to the view, whether its picture has arrived or not.
std::optional<std::string> imageURL(const ui::View& view);

}  // namespace sdk
