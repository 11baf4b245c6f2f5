#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/AccountLeftovers.h"
#include "media/AQRecorder.h"
#include "media/voicenote/EncapsulatingDelegate.h"
#include "platform/av/LevelMeter.h"
#include "platform/os/Clock.h"
#include "platform/os/NotificationCenter.h"

namespace os {
class Timer;
}

namespace lumesca {

class Encapsulator;
class RecordingDelegate;

// The application's one voice recorder. A composer makes itself the delegate, starts a recording when the
// voice button is pressed and stops or cancels it when the button is let go. Each recording is captured as
// 8000 Hz mono PCM into a voice-note file of its own, in the user's stored-file folder under a name made of
// its start time; the delegate hears the level every 0.1 s, one time-out after 60 s, and the finished file.
//
// Every recording has a writer of its own, which may still be draining when the next recording starts; its
// finished report names its own path and the time recorded between its own start and stop. A recording
// running when its account ends is cancelled.
//
// Threads: start, stop, cancel, the timers and the audio session's events on the main thread; the finished
// report comes on the recording's writer thread.
class RecorderManager : public EncapsulatingDelegate, public std::enable_shared_from_this<RecorderManager> {
  public:
    static constexpr os::Seconds kLevelMeterInterval = 0.1;
    static constexpr os::Seconds kTimeout = 60.0;

    static RecorderManager& sharedManager();

    void setDelegate(std::weak_ptr<RecordingDelegate> delegate);
    std::shared_ptr<RecordingDelegate> delegate() const;

    void startRecording();
    void stopRecording();
    void cancelRecording();

    bool isRecording() const { return recording_; }
    const std::string& filename() const { return filename_; }
    // Seconds between the start and the last stop of the current recording; 0 before it stopped.
    double recordedTimeInterval() const;
    // The level the last timer turn read.
    std::optional<av::LevelMeterState> levelMeterState() const { return levelMeter_; }

    void encapsulatingOver(Encapsulator& encapsulator, const std::filesystem::path& fileName) override;
    void encapsulatingFailed(Encapsulator& encapsulator, const std::filesystem::path& fileName) override;

    // Only sharedManager() makes one.
    struct Token {
        explicit Token() = default;
    };
    explicit RecorderManager(Token);
    ~RecorderManager() override;

  private:
    // A stopped recording whose writer is still draining.
    struct Finishing {
        std::shared_ptr<Encapsulator> encapsulator;
        std::string fileName;
        double time = 0;
    };

    void init();
    void stopRecording(bool cancel);
    // A recording under way goes, unsaved, with the account that made it.
    void cancelRecordingOfLeavingAccount();
    void failRecording();
    void updateLevelMeter();
    void timeoutCheck();
    void invalidateTimers();
    // Stops a running recording as a stop, at once on the main thread, else at the main loop's next turn.
    void stopOnMainThread();
    void audioSessionInterrupted(const os::Notification& notification);
    void audioRouteChanged(const os::Notification& notification);
    // Takes the finished recording of `encapsulator` off the list and hands its writer to the main thread to
    // be released there (a writer cannot be released on its own thread).
    std::optional<Finishing> takeFinishing(const Encapsulator& encapsulator);

    AQRecorder recorder_;
    std::shared_ptr<Encapsulator> encapsulator_;
    std::string filename_;
    bool recording_ = false;
    std::optional<os::Seconds> dateStartRecording_;
    std::optional<os::Seconds> dateStopRecording_;
    std::shared_ptr<os::Timer> timerLevelMeter_;
    std::shared_ptr<os::Timer> timerTimeout_;
    std::optional<av::LevelMeterState> levelMeter_;
    os::ObserverToken interruptionObserver_;
    os::ObserverToken routeChangeObserver_;
    AccountLeftovers::Registration cancelledWithTheAccount_;

    mutable std::mutex sharedMutex_;  // guards delegate_ and finishing_, which the writer threads read
    std::weak_ptr<RecordingDelegate> delegate_;
    std::map<const Encapsulator*, Finishing> finishing_;
};

}  // namespace lumesca
