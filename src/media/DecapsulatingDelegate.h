#pragma once

namespace lumesca {

class Decapsulator;

// Hears that a voice note has played to its end (or could not play), on the decoding or the audio thread.
// The reader is passed along, so a listener can tell a stale report from the current one.
class DecapsulatingDelegate {
  public:
    virtual ~DecapsulatingDelegate() = default;
    virtual void decapsulatingAndPlayingOver(Decapsulator& decapsulator) = 0;
};

}  // namespace lumesca
