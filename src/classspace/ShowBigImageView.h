#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Gestures.h"
#include "platform/ui/ViewController.h"

namespace lumesca {

class RemoteImageView;

// The photos of one post at full size on black, one at a time: a swipe steps to the next or previous photo
// (without wrapping), a tap pops the viewer. The photos are always fetched from the terminal gateway's
// shared files, whatever the paths hold. Nothing opens it; the feed uses the photo browser.
class ShowBigImageView : public ui::ViewController {
  public:
    ShowBigImageView() = default;

    // Paths as a post stores them. An empty list, or a start index past it, shows nothing.
    void initWithIndex_withImages(std::size_t index, const std::vector<std::string>& images);
    void viewDidLoad() override;

    void handleTap();
    void handleSwipe(ui::SwipeDirection direction);

    std::size_t nIndex() const { return nIndex_; }
    const std::vector<std::string>& arrBigImages() const { return arrBigImages_; }
    const std::shared_ptr<RemoteImageView>& bigImage() const { return bigImage_; }

  private:
    void showPhoto(std::size_t index);

    std::shared_ptr<RemoteImageView> bigImage_;
    std::size_t nIndex_ = 0;
    std::vector<std::string> arrBigImages_;
};

}  // namespace lumesca
