#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/AccountLeftovers.h"
#include "foundation/LatestRequest.h"
#include "media/DecapsulatingDelegate.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {

class Decapsulator;
class PlayingDelegate;

// The application's one voice-note player: one file at a time, for one delegate, through the loudspeaker,
// or through the earpiece while the phone is held to the ear. A new file stops the one playing (its delegate
// hears `playingStoped` first); the end of a file reaches its delegate on the main thread. A voice note
// playing when its account ends stops there, as a stop.
//
// Threads: main thread only; the reader's end report is carried there.
class PlayerManager : public DecapsulatingDelegate, public std::enable_shared_from_this<PlayerManager> {
  public:
    static PlayerManager& sharedManager();

    // No path: nothing happens. An empty path: the current delegate hears `playingStoped`, nothing else
    // changes. Any other path plays as a voice note.
    void playAudioWithFileName_delegate(const std::optional<std::string>& fileName,
                                        std::shared_ptr<PlayingDelegate> delegate);
    void stopPlaying();
    // A voice is asked for (a bubble tapped): a voice that plays only once it is fetched may play when it
    // lands only while its ticket is the latest, that is while no other voice was asked for or played.
    LatestRequest::Ticket askForVoice() { return voiceAsks_.ask(); }
    void setPlayingDelegate(std::shared_ptr<PlayingDelegate> delegate);
    std::shared_ptr<PlayingDelegate> delegate() const { return delegate_; }
    // Whether a voice note is playing now.
    bool isPlaying() const;

    void decapsulatingAndPlayingOver(Decapsulator& decapsulator) override;

    // Only sharedManager() makes one.
    struct Token {
        explicit Token() = default;
    };
    explicit PlayerManager(Token) {}
    ~PlayerManager() override;

  private:
    void init();
    void playingOver(const std::shared_ptr<Decapsulator>& decapsulator);
    void stopPlayingOfLeavingAccount();
    void sensorStateChange();
    void startProximityMonitering();
    void stopProximityMonitering();

    std::shared_ptr<Decapsulator> decapsulator_;
    bool playing_ = false;
    std::shared_ptr<PlayingDelegate> delegate_;
    LatestRequest voiceAsks_;
    os::ObserverToken proximityObserver_;
    AccountLeftovers::Registration stoppedWithTheAccount_;
};

}  // namespace lumesca
