#pragma once

#include <memory>
#include <string>

#include "media/AudioButton.h"

namespace ui {
class ImageView;
}

namespace lumesca {

// The voice bubble of the home-school compose and detail rows: an outgoing one keeps a fixed image, an
// incoming one shows a small speaker whose waves cycle while the voice plays.
class PlayAudioButton : public AudioButton {
  public:
    using AudioButton::AudioButton;

    void setDirection_withFrame_WithFilePath(bool isFromSelf, ui::Rect frame, const std::string& path) override;
    void setDirection_withFrame_WithUrl(bool isFromSelf, ui::Rect frame, const std::string& url) override;
    void playingStoped() override;

    const std::shared_ptr<ui::ImageView>& staticIcon() const { return staticIcon_; }

  protected:
    void changeImage() override;

  private:
    void setUpDirectionImages(bool isFromSelf);

    std::shared_ptr<ui::ImageView> staticIcon_;
};

}  // namespace lumesca
