#pragma once

namespace lumesca {

// What a voice button hears from the player, on the main thread.
class PlayingDelegate {
  public:
    virtual ~PlayingDelegate() = default;
    // Playback of this delegate's file ended, was stopped, or gave way to another file.
    virtual void playingStoped() = 0;
    // Another delegate takes the player over.
    virtual void forcePriviousPlayerStop() {}
};

}  // namespace lumesca
