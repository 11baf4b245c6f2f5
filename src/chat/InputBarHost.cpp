#include "chat/InputBarHost.h"

namespace lumesca {

void InputBarHost::startRecord() {
    recording_.show(recordingSurface());
    if (const auto listener = inputBarListener()) {
        listener->startRecord();
    }
}

void InputBarHost::cancenRecord() {
    removeTipView();
    if (const auto listener = inputBarListener()) {
        listener->cancenRecord();
    }
}

void InputBarHost::endRecordAndSend(const std::string*) {
    removeTipView();
    if (const auto listener = inputBarListener()) {
        listener->endRecordAndSend();
    }
}

void InputBarHost::setAudioRecprdingTipViewStateIn(bool outside) {
    recording_.setOutside(outside);
}

void InputBarHost::setVolumeIndex(int level) {
    recording_.setVolumeIndex(level);
}

void InputBarHost::showLackOfTimeTipView() {
    RecordingOverlay::showTooShort(recordingSurface());
}

void InputBarHost::removeTipView() {
    recording_.remove();
}

void InputBarHost::selectEmotionBtn() {
    if (const auto listener = inputBarListener()) {
        listener->selectEmotionBtn();
    }
}

void InputBarHost::selectTakePhotoBtn() {
    if (const auto listener = inputBarListener()) {
        listener->selectTakePhotoBtn();
    }
}

void InputBarHost::selectPhotoBtn() {
    if (const auto listener = inputBarListener()) {
        listener->selectPhotoBtn();
    }
}

void InputBarHost::selectLocationBtn() {
    if (const auto listener = inputBarListener()) {
        listener->selectLocationBtn();
    }
}

}  // namespace lumesca
