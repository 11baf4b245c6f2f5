#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/NotificationCenter.h"

namespace os {
class Timer;
}

namespace halyard {

class VYAQPlayer;
class VYAQRecorder;

// The chat kit's voice engine, one for the process: sets up the audio session for play and record, records
// voice messages into Ogg Opus files ("upload/..." names relative to documentPath()), plays them, follows
// headphones, interruptions and media-services resets, switches between receiver and loudspeaker with the
// proximity sensor while a message plays, keeps the screen from locking while playing, and tears itself down
// after five idle minutes (the next Instance() sets it up again). It reports through the caller's blocks and
// the notifications of OstraVoiceNotifications.h.
//
// Threads: main thread only. Its timers run on the main loop; what the audio threads and the device report
// reaches it on the main loop, so the level, progress and status blocks always run there, and never after
// the recording or playback they belong to has been stopped.
class OstraVoiceMsgEngine {
  public:
    using ProgressBlock = std::function<void(float progress)>;
    using StatusBlock = std::function<void(bool playing)>;
    using RecordLevelBlock = std::function<void(std::int32_t level)>;

    static constexpr double kDisableAutoLockInterval = 1.0;
    static constexpr double kIdleInterval = 60.0;
    static constexpr std::int32_t kIdleTicksBeforeTeardown = 4;

    // The shared engine, made on the first call; every call sets it up when it is not (and counts as use).
    static OstraVoiceMsgEngine& Instance();
    // The documents folder voice names are relative to; makes its "upload" folder when missing.
    static std::filesystem::path documentPath();
    // When the shared engine exists: posts OstraNotifyStopAllPlay, cancels any recording, stops playback.
    static void StopAll();
    // The four bytes of a status code, lowest first, as text.
    static std::string printOSStatus(std::int32_t status);

    OstraVoiceMsgEngine(const OstraVoiceMsgEngine&) = delete;
    OstraVoiceMsgEngine& operator=(const OstraVoiceMsgEngine&) = delete;

    // Sets up when not set up; whether the engine is ready.
    bool prepare();

    // Stops playback and records into a new file. True when the recording started.
    bool StartRecording(RecordLevelBlock levelBlock);
    // Ends the recording: its relative file name, unless cancelled (the file is then deleted) or the file is
    // gone. `duration` gets the whole seconds, 0 first; untouched when nothing was being recorded.
    std::optional<std::string> StopRecording_Duration(bool cancel, std::int32_t* duration = nullptr);
    // Cancels any recording and plays the file. With the tag already playing it stops instead and answers
    // false. A start that fails is tried once more after a fresh set-up.
    bool StartPlay_Tag_progressBlock_StatusBlock(const std::string& fileName, std::uint64_t tag,
                                                  ProgressBlock progressBlock, StatusBlock statusBlock);
    void StopPlay();

    void setLoudSpeaker(bool on);
    void setAutoBlackScreen_AutoChangeSpeaker(bool blackScreen, bool changeSpeaker);

    bool forceDisableAutoLock() const { return forceDisableAutoLock_; }
    void setForceDisableAutoLock(bool force) { forceDisableAutoLock_ = force; }
    bool autoLoudSpeakerMode() const { return autoLoudSpeakerMode_; }
    void setAutoLoudSpeakerMode(bool mode) { autoLoudSpeakerMode_ = mode; }
    const std::optional<std::string>& recordTmpFile() const { return recordTmpFile_; }
    const std::optional<std::string>& playingFile() const { return playingFile_; }
    std::uint64_t tag() const { return tag_; }

    bool isOk() const { return ok_; }
    bool isRecording() const;
    bool isPlaying() const;
    // Whether output goes to the loudspeaker now.
    bool isLoudSpeaker() const { return currentLoudSpeaker_; }

    // Testing: tears the shared engine down and puts every setting back as made.
    static void resetForTesting();

  private:
    OstraVoiceMsgEngine();
    ~OstraVoiceMsgEngine();
    static OstraVoiceMsgEngine& sharedEngine();
    // The engine's own notifications go out on the main loop, at its next turn.
    static void postOnMain(const char* name, std::any object = {});

    void rawInit();
    void rawUninit();
    void invalidateTimers();
    void observeOnMain(const char* name, std::function<void(const os::Notification&)> handler);
    void rawSetLoudSpeaker(bool on);
    bool rawStartRecord(const std::filesystem::path& path);
    void rawStopRecord(std::int32_t* duration);
    bool rawStartPlay(const std::filesystem::path& path);
    void rawStopPlay();
    void fire_File_Tag(bool start, const std::optional<std::string>& file, std::uint64_t tag);
    bool hasHeadset() const;
    std::optional<std::string> newRecordingName() const;

    void handleAudioSessionInterruption(const os::Notification& notification);
    void handleAudioSessionRouteChange(const os::Notification& notification);
    void handleMediaServicesReset();
    void playbackQueueStopped(const os::Notification& notification);
    void sensorStateChange();
    void backProgress(const os::Notification& notification);
    void recordLevel(const os::Notification& notification);
    void disableTimerFunc();
    void idleTimerFunc();

    bool ok_ = false;
    std::unique_ptr<VYAQRecorder> recorder_;
    std::unique_ptr<VYAQPlayer> player_;
    bool currentLoudSpeaker_ = false;
    bool wantedLoudSpeaker_ = false;
    float inputGain_ = 0.0f;
    bool autoBlackScreen_ = false;
    bool autoChangeLoudSpeaker_ = false;
    std::int32_t idleCount_ = 0;
    std::int32_t autoLockTicks_ = 0;
    bool forceDisableAutoLock_ = false;
    bool autoLoudSpeakerMode_ = false;
    std::optional<std::string> recordTmpFile_;
    std::optional<std::string> playingFile_;
    std::uint64_t tag_ = 0;
    std::shared_ptr<os::Timer> disableAutoLockTimer_;
    std::shared_ptr<os::Timer> idleTimer_;
    ProgressBlock progressBlock_;
    StatusBlock statusBlock_;
    RecordLevelBlock recordLevelBlock_;
    // Dropped as a whole at each set-up and teardown, so a set-up that stopped half-way never leaves an
    // observer twice.
    std::vector<os::ObserverToken> observers_;
};

}  // namespace halyard
