#include "chat/WQPlaySound.h"

#include <filesystem>
#include <utility>

#include "foundation/Log.h"
#include "platform/av/SystemSound.h"
#include "platform/os/Bundle.h"

namespace lumesca {

WQPlaySound WQPlaySound::initForPlayingVibrate() { return WQPlaySound(av::SystemSound::kVibrate); }

WQPlaySound WQPlaySound::initForPlayingSystemSoundEffectWith_ofType(const std::string& name, const std::string& type) {
    const auto id = av::SystemSound::shared().create(std::filesystem::path(kSystemSoundFolder) / (name + "." + type));
    if (!id) {
        LOG_INFO("Failed to create sound ");
        return WQPlaySound(0);
    }
    return WQPlaySound(*id);
}

WQPlaySound WQPlaySound::initForPlayingSoundEffectWith(const std::string& fileName) {
    const auto path = os::Bundle::main().resourcePath(fileName, "");
    if (!path) {
        return WQPlaySound(0);
    }
    const auto id = av::SystemSound::shared().create(*path);
    if (!id) {
        LOG_INFO("Failed to create sound ");
    }
    return WQPlaySound(id.value_or(0));
}

WQPlaySound::WQPlaySound(WQPlaySound&& other) noexcept : soundID_(std::exchange(other.soundID_, 0)) {}

WQPlaySound::~WQPlaySound() {
    if (soundID_ != 0 && soundID_ != av::SystemSound::kVibrate) {
        av::SystemSound::shared().dispose(soundID_);
    }
}

void WQPlaySound::play() const {
    if (soundID_ != 0) {
        av::SystemSound::shared().play(soundID_);
    }
}

}  // namespace lumesca
