#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace lumesca {

// The full-screen video player, made by class name ("IJKPlayerController"): it presents itself modally,
// animated, over the given screen, plays the address and closes itself; the caller learns nothing back.
class VideoPlayerEntry {
  public:
    virtual ~VideoPlayerEntry() = default;
    virtual void presentFromViewController_withTitle_url(const std::shared_ptr<ui::ViewController>& presenter,
                                                         const std::optional<std::string>& title,
                                                         const std::string& url) = 0;
};

}  // namespace lumesca
