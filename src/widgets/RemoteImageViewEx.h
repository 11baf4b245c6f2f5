#pragma once

#include <memory>

#include "widgets/RemoteImageView.h"

namespace ui {
class ActivityIndicatorView;
class GestureRecognizer;
}  // namespace ui

namespace lumesca {

class RemoteImageViewEx;

class RemoteImageViewExDelegate {
  public:
    virtual ~RemoteImageViewExDelegate() = default;
    virtual void imageExViewDidOk(RemoteImageViewEx& /*view*/) {}
};

// A tappable picture with a spinner, whose pictures are given to it (it never loads by URL). A tap counts
// only where the finger lifts strictly inside the view.
class RemoteImageViewEx : public RemoteImageView {
  public:
    explicit RemoteImageViewEx(ui::Rect frame = {});
    void init() override;

    void setExDelegate(std::weak_ptr<RemoteImageViewExDelegate> delegate) {
        exDelegate_ = std::move(delegate);
    }
    std::shared_ptr<RemoteImageViewExDelegate> exDelegate() const { return exDelegate_.lock(); }

    // The small grey spinner in the middle, made on first use; nothing here starts it.
    const std::shared_ptr<ui::ActivityIndicatorView>& activityView();

    // Ignored: pictures are given with getCachedImage.
    void setImageURL(std::optional<net::URL> url) override;
    // Stops the spinner and shows the picture.
    void getCachedImage(ui::ImagePtr image);
    void callEvent();

  private:
    void touchEnded(ui::GestureRecognizer& recognizer);

    std::weak_ptr<RemoteImageViewExDelegate> exDelegate_;
    std::shared_ptr<ui::ActivityIndicatorView> activityView_;
};

}  // namespace lumesca
