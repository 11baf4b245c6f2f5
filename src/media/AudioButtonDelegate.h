#pragma once

namespace lumesca {

// The owner of a voice bubble (a chat or class-space cell) hears a finished long press.
class AudioButtonDelegate {
  public:
    virtual ~AudioButtonDelegate() = default;
    virtual void AudioButtonLongPressed() {}
};

}  // namespace lumesca
