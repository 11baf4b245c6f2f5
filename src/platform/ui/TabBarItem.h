#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Object.h"

namespace ui {

// What a screen shows of itself in a tab bar.
class TabBarItem : public Object {
  public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title) {
        title_ = std::move(title);
        changed();
    }
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) {
        image_ = std::move(image);
        changed();
    }
    const ImagePtr& selectedImage() const { return selectedImage_; }
    void setSelectedImage(ImagePtr image) {
        selectedImage_ = std::move(image);
        changed();
    }
    // None hides the badge; an empty text shows a dot.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value) {
        badgeValue_ = std::move(value);
        changed();
    }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The tab bar showing this item redraws it through this hook.
    void setChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

  private:
    void changed() {
        if (onChange_) {
            onChange_();
        }
    }

    std::function<void()> onChange_;
    std::string title_;
    ImagePtr image_;
    ImagePtr selectedImage_;
    std::optional<std::string> badgeValue_;
    int tag_ = 0;
};

}  // namespace ui
