/*
 * Adds direction-dependent pictures to the base voice button. Outgoing voices use the button's own
 * image, while incoming ones get a separate icon view that `changeImage` animates and
 * `playingStoped` sets back to rest.
 */
#include "media/PlayAudioButton.h"

#include "platform/ui/ImageView.h"

namespace lumesca {

void PlayAudioButton::setDirection_withFrame_WithFilePath(bool isFromSelf, ui::Rect frame, const std::string& path) {
    AudioButton::setDirection_withFrame_WithFilePath(isFromSelf, frame, path);
    setUpDirectionImages(isFromSelf);
}

void PlayAudioButton::setDirection_withFrame_WithUrl(bool isFromSelf, ui::Rect frame, const std::string& url) {
    AudioButton::setDirection_withFrame_WithUrl(isFromSelf, frame, url);
    setUpDirectionImages(isFromSelf);
}

void PlayAudioButton::setUpDirectionImages(bool isFromSelf) {
    if (isFromSelf) {
        setImage(ui::Image::named("chat_out_voice_playing_f4"));
        return;
    }
    // The icon is created once, so setting a new voice on the same button doesn't stack a second
    // view.
    if (!staticIcon_) {
        staticIcon_ = ui::make<ui::ImageView>(ui::Rect{59, 7, 15, 15});
        staticIcon_->setImage(ui::Image::named("sms_voice.png"));
        addSubview(staticIcon_);
    }
}

void PlayAudioButton::changeImage() {
    const int index = nextImageIndex();
    if (staticIcon_) {
        // The remainder keeps the picture number within 1 to 4: index 3 gives 4, index 4 gives 1
        // again.
        staticIcon_->setImage(ui::Image::named("sms_voice_" + std::to_string(index % 4 + 1) + ".png"));
    }
}

void PlayAudioButton::playingStoped() {
    AudioButton::playingStoped();
    if (staticIcon_) {
        staticIcon_->setImage(ui::Image::named("sms_voice.png"));
    }
    setImage(nullptr);
}

}  // namespace lumesca
