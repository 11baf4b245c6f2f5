#pragma once

#include <optional>
#include <string>

#include "platform/ui/Button.h"

namespace lumesca {

// A round avatar button with a border (the view's own border: white until set otherwise), shown at its own
// size or enlarged round its centre.
class HeadIcon : public ui::Button {
  public:
    static constexpr double kDefaultZoomInTimes = 1.4;

    explicit HeadIcon(ui::Rect frame = {});
    void init() override;

    // The name of the bundle picture shown until the avatar arrives (and when it cannot be loaded).
    const std::optional<std::string>& placeholderImage() const { return placeholderImage_; }
    void setPlaceholderImage(std::optional<std::string> name);
    // Loads the address as the background picture; text that is not an address shows the placeholder.
    void setImageUrl(const std::string& text);

    bool isZoomIn() const { return isZoomIn_; }
    void setIsZoomIn(bool zoomIn);
    double zoomInTimes() const { return zoomInTimes_; }
    void setZoomInTimes(double times) { zoomInTimes_ = times; }
    double originWidth() const { return originWidth_; }

    void layoutSubviews() override;

  private:
    std::optional<std::string> placeholderImage_;
    bool isZoomIn_ = false;
    double zoomInTimes_ = kDefaultZoomInTimes;
    double originWidth_;
};

}  // namespace lumesca
