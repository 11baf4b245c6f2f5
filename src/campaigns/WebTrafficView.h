#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class ImageView;
}  // namespace ui

namespace lumesca {

// The free-data campaign's full-window overlay: the screen dimmed, the campaign picture in the middle with
// a join button on it and a close button on its top-right corner. Join runs `joinBlock` and takes the
// overlay away; close only takes it away. It records nothing. Main thread only.
class WebTrafficView : public ui::View {
  public:
    static constexpr double kImageWidth = 302;
    static constexpr double kImageHeight = 320;

    // Makes the overlay the size of the main screen and lays it over the key window's root view (so it
    // covers the navigation and tab bars too); it is returned, unshown, when there is no key window.
    static std::shared_ptr<WebTrafficView> show();

    WebTrafficView();
    void init() override;

    void setJoinBlock(std::function<void()> block) { joinBlock_ = std::move(block); }

    const std::shared_ptr<ui::ImageView>& eventImageView() const { return eventImageView_; }
    const std::shared_ptr<ui::Button>& joinButton() const { return joinButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

  private:
    void joinAction(ui::Control& sender);
    void closeAction(ui::Control& sender);

    std::function<void()> joinBlock_;
    std::shared_ptr<ui::ImageView> eventImageView_;
    std::shared_ptr<ui::Button> joinButton_;
    std::shared_ptr<ui::Button> closeButton_;
};

}  // namespace lumesca
