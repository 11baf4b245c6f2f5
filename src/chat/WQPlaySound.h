#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

// Plays one system sound, a sound file of the bundle, or the vibration.
class WQPlaySound {
  public:
    // The vibration.
    static WQPlaySound initForPlayingVibrate();
    // The system's sound file "<name>.<type>" in its sound folder.
    static WQPlaySound initForPlayingSystemSoundEffectWith_ofType(const std::string& name, const std::string& type);
    // A sound file of the bundle, named with its extension; a missing file makes nothing and logs nothing.
    static WQPlaySound initForPlayingSoundEffectWith(const std::string& fileName);

    WQPlaySound(const WQPlaySound&) = delete;
    WQPlaySound& operator=(const WQPlaySound&) = delete;
    WQPlaySound(WQPlaySound&& other) noexcept;
    WQPlaySound& operator=(WQPlaySound&&) = delete;
    ~WQPlaySound();

    void play() const;
    std::uint32_t soundID() const { return soundID_; }

    static constexpr const char* kSystemSoundFolder = "/System/Library/Audio/UISounds";

  private:
    explicit WQPlaySound(std::uint32_t soundID) : soundID_(soundID) {}
    std::uint32_t soundID_ = 0;
};

}  // namespace lumesca
