#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "media/voicenote/VoiceNoteReader.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

class DecapsulatingDelegate;
class RawAudioDataPlayer;

// Plays one voice-note file: the whole file is read into memory (up to the reader's size cap) and decoded
// on a background queue, and the PCM plays through a RawAudioDataPlayer as it is decoded. The delegate hears
// `decapsulatingAndPlayingOver` when everything has played, including when the file is missing or damaged;
// once stopped, the reader tells nobody anything, and it hears only its own player's end.
//
// Threads: construction, play, stop and destruction on the owner's (main) thread; the end report on the
// decoding or the audio thread.
class Decapsulator : public std::enable_shared_from_this<Decapsulator> {
  public:
    // Logs when no file is there; playing such a path ends at once.
    explicit Decapsulator(std::string fileName);
    Decapsulator(const Decapsulator&) = delete;
    Decapsulator& operator=(const Decapsulator&) = delete;
    ~Decapsulator();

    void setDelegate(std::weak_ptr<DecapsulatingDelegate> delegate);
    const std::string& fileName() const { return mFileName_; }

    void play();
    // Ends decoding and the sound at once.
    void stopPlaying();
    bool isPlaying() const { return isPlaying_.load(); }

  private:
    void convertOggToPCMWithData(std::span<const std::uint8_t> data);
    void packetDecoded_size(std::span<const std::uint8_t> pcm);
    void playingingOver();

    const std::string mFileName_;
    std::atomic<bool> isPlaying_ = false;
    VoiceNoteReader reader_;
    std::unique_ptr<RawAudioDataPlayer> player_;
    os::ObserverToken playingOverObserver_;
    std::weak_ptr<DecapsulatingDelegate> delegate_;  // set before play
    // Last: its thread is joined before the reader and the player go.
    std::unique_ptr<os::DispatchQueue> decodeQueue_;
};

}  // namespace lumesca
