/*
 * Runs one voice recorder and one voice player as a single engine in which starting either one
 * stops the other. Instance() sets the engine up when needed through rawInit(), rawUninit() takes
 * it down, and ok_ tells which state holds. Notifications from the audio side are moved to the
 * main loop before they touch the engine; results leave through the caller's blocks and through
 * notifications posted there. One repeating timer steers the screen's auto-lock, the other tears
 * the engine down after a spell without Instance() calls.
 */
#include "halyard/OstraVoiceMsgEngine.h"

#include <atomic>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "halyard/IMLog.h"
#include "halyard/OstraUtil.h"
#include "halyard/OstraVoiceNotifications.h"
#include "halyard/VYAQPlayer.h"
#include "halyard/VYAQRecorder.h"
#include "platform/av/AudioSession.h"
#include "platform/av/ProximitySensor.h"
#include "platform/os/Files.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Timer.h"
#include "platform/ui/Application.h"

namespace halyard {
namespace {

// Set by Instance() and not cleared again. StopAll() and resetForTesting() look at it first, so
// they do not build an engine just to stop it.
std::atomic<bool> voiceEngineExists = false;

std::int8_t voiceEngineNextRecordingCounter() {
    static std::atomic<std::int8_t> counter{0};
    return counter.fetch_add(1);  // wraps from 127 to -128
}

}  // namespace

// Static objects are destroyed in the reverse order in which their construction finished, and the
// engine's finishes after the calls below.
OstraVoiceMsgEngine::OstraVoiceMsgEngine() {
    // What the teardown touches is made first, so it is still there when the engine goes at exit.
    os::RunLoop::main();
    os::NotificationCenter::defaultCenter();
    av::AudioSession::shared();
    av::ProximitySensor::shared();
    ui::Application::shared();
    IMLogFlush();
}

OstraVoiceMsgEngine::~OstraVoiceMsgEngine() {
    rawUninit();
}

// Gives the engine without setting it up; its recorder and player may be null.
OstraVoiceMsgEngine& OstraVoiceMsgEngine::sharedEngine() {
    static OstraVoiceMsgEngine engine;
    return engine;
}

// Each call also sets the idle count back to 0, which puts off the teardown, and sets the engine
// up again after one. If the audio session could not be activated, the engine comes back without
// recorder and player, and its start methods return false.
OstraVoiceMsgEngine& OstraVoiceMsgEngine::Instance() {
    auto& engine = sharedEngine();
    voiceEngineExists = true;
    engine.prepare();
    return engine;
}

// Makes the upload folder on the way, since recording names lie in it.
std::filesystem::path OstraVoiceMsgEngine::documentPath() {
    OstraUtil::generateTmpPath();
    return OstraUtil::documentsFolder();
}

void OstraVoiceMsgEngine::StopAll() {
    if (!voiceEngineExists) {
        return;
    }
    postOnMain(OstraNotifyStopAllPlay);
    auto& engine = sharedEngine();
    // Cancelling deletes the recording instead of keeping it.
    engine.StopRecording_Duration(true);
    engine.StopPlay();
}

// The name is copied into the closure, so the caller's pointer need not last until the main loop
// runs it.
void OstraVoiceMsgEngine::postOnMain(const char* name, std::any object) {
    os::dispatch_main([name = std::string(name), object = std::move(object)] {
        os::NotificationCenter::defaultCenter().post(os::Notification{name, object, nullptr, nullptr});
    });
}

// Reads the status as four characters, lowest byte first: 0x64636261 gives "abcd". The text is 4
// long even when bytes are zero or unprintable.
std::string OstraVoiceMsgEngine::printOSStatus(std::int32_t status) {
    const auto bits = static_cast<std::uint32_t>(status);
    std::string text(4, '\0');
    for (std::size_t index = 0; index < 4; ++index) {
        text[index] = static_cast<char>(bits >> (8 * index));
    }
    return text;
}

void OstraVoiceMsgEngine::resetForTesting() {
    if (!voiceEngineExists) {
        return;
    }
    auto& engine = sharedEngine();
    // Comes before the clearing below, because stopping a playback still reports to its status
    // block with its tag.
    engine.rawUninit();
    engine.currentLoudSpeaker_ = false;
    engine.wantedLoudSpeaker_ = false;
    engine.inputGain_ = 0.0f;
    engine.autoBlackScreen_ = false;
    engine.autoChangeLoudSpeaker_ = false;
    engine.idleCount_ = 0;
    engine.autoLockTicks_ = 0;
    engine.forceDisableAutoLock_ = false;
    // This setting outlives an ordinary teardown, and rawInit() chooses the output by it, so it
    // has to be cleared by hand.
    engine.autoLoudSpeakerMode_ = false;
    engine.recordTmpFile_.reset();
    engine.playingFile_.reset();
    engine.tag_ = 0;
    engine.progressBlock_ = {};
    engine.statusBlock_ = {};
    engine.recordLevelBlock_ = {};
}

bool OstraVoiceMsgEngine::prepare() {
    if (!ok_) {
        rawInit();
    }
    idleCount_ = 0;
    return ok_;
}

bool OstraVoiceMsgEngine::isRecording() const {
    return recorder_ && recorder_->isRunning();
}

bool OstraVoiceMsgEngine::isPlaying() const {
    return player_ && player_->isRunning();
}

void OstraVoiceMsgEngine::observeOnMain(const char* name, std::function<void(const os::Notification&)> handler) {
    // Audio threads and the device post where they run; the engine's state lives on the main loop.
    observers_.push_back(os::NotificationCenter::defaultCenter().observe(
        name, [this, handler = std::move(handler)](const os::Notification& notification) {
            os::dispatch_main([this, handler, notification] {
                // Tested when the handler runs, not when the notification is posted, so one still
                // queued at a teardown does nothing while the engine is down.
                if (ok_) {
                    handler(notification);
                }
            });
        }));
}

void OstraVoiceMsgEngine::rawInit() {
    if (ok_) {
        return;
    }
    IMLog("OstraVoiceMsgEngine init");
    inputGain_ = 0.0f;
    // An attempt that failed at activation leaves its observers registered; without this a second
    // attempt would handle each notification twice.
    observers_.clear();
    observeOnMain(OstraNotifyPlaybackProgross, [this](const os::Notification& note) { backProgress(note); });

    auto& session = av::AudioSession::shared();
    // A failure of the category or the speaker is logged and the set-up goes on; only a failed
    // activation ends it.
    if (const auto status = session.setCategory(av::AudioCategory::PlayAndRecord); status != av::AudioStatus::Ok) {
        IMLog("AVAudioSession error setting category:{}", av::describe(status));
    }
    const bool speakerOn = autoLoudSpeakerMode_ && !hasHeadset();
    if (const auto status = session.overrideOutputToSpeaker(speakerOn); status != av::AudioStatus::Ok) {
        IMLog("AVAudioSession error overrideOutputAudioPort:{}", av::describe(status));
    }
    observeOnMain(av::kInterruptionNotification,
                  [this](const os::Notification& note) { handleAudioSessionInterruption(note); });
    observeOnMain(av::kRouteChangeNotification,
                  [this](const os::Notification& note) { handleAudioSessionRouteChange(note); });
    observeOnMain(av::kMediaServicesResetNotification, [this](const os::Notification&) { handleMediaServicesReset(); });
    if (const auto status = session.setActive(true); status != av::AudioStatus::Ok) {
        IMLog("AVAudioSession error activating: {}", av::describe(status));
        // ok_ stays false, so the next Instance() tries the whole set-up again.
        return;
    }
    inputGain_ = session.inputGain();

    observeOnMain(kPlaybackQueueStoppedNotification,
                  [this](const os::Notification& note) { playbackQueueStopped(note); });
    observeOnMain(av::kProximityStateDidChangeNotification, [this](const os::Notification&) { sensorStateChange(); });
    observeOnMain(OstraNotifyRecordLevel, [this](const os::Notification& note) { recordLevel(note); });

    autoChangeLoudSpeaker_ = true;
    // The wish and the state in force are kept apart: with the speaker mode on and a headset
    // plugged in, wanted is true and current is false.
    wantedLoudSpeaker_ = autoLoudSpeakerMode_;
    currentLoudSpeaker_ = speakerOn;
    recorder_ = std::make_unique<VYAQRecorder>();
    player_ = std::make_unique<VYAQPlayer>();
    ok_ = true;
    forceDisableAutoLock_ = false;
    // A set-up follows a teardown, which dropped both timers; any left over are replaced, never doubled.
    invalidateTimers();
    disableAutoLockTimer_ =
        os::Timer::scheduled(kDisableAutoLockInterval, true, [this](os::Timer&) { disableTimerFunc(); });
    idleCount_ = 0;
    idleTimer_ = os::Timer::scheduled(kIdleInterval, true, [this](os::Timer&) { idleTimerFunc(); });
}

void OstraVoiceMsgEngine::invalidateTimers() {
    for (auto* timer : {&disableAutoLockTimer_, &idleTimer_}) {
        if (*timer) {
            (*timer)->invalidate();
            timer->reset();
        }
    }
}

// Recorder and player are stopped before they are destroyed, so a running playback still reports
// its end. recordTmpFile_ keeps its name: once the engine is set up again,
// StopRecording_Duration() can still hand over or delete that file.
void OstraVoiceMsgEngine::rawUninit() {
    IMLog("OstraVoiceMsgEngine uninit");
    invalidateTimers();
    if (recorder_) {
        if (recorder_->isRunning()) {
            rawStopRecord(nullptr);
        }
        recorder_.reset();
    }
    if (player_) {
        StopPlay();
        player_.reset();
    }
    observers_.clear();
    ok_ = false;
}

std::optional<std::string> OstraVoiceMsgEngine::newRecordingName() const {
    const std::string leaf =
        fmt::format("{:.0f}{}.opus", OstraUtil::absoluteTime() * 1000.0, int{voiceEngineNextRecordingCounter()});
    // Received voice files are named the same way with a counter of their own: claim the name, so a
    // recording never writes over one of them.
    const auto claimed = os::claimFreeFileName(documentPath() / "upload", leaf);
    if (!claimed) {
        return std::nullopt;
    }
    // Built from the claimed path, not from the leaf asked for, and relative to Documents.
    return "upload/" + claimed->filename().string();
}

// A running recording is left alone and the call refused, whereas a running playback is stopped to
// make way.
bool OstraVoiceMsgEngine::StartRecording(RecordLevelBlock levelBlock) {
    if (!recorder_ || recorder_->isRunning()) {
        return false;
    }
    StopPlay();
    recordTmpFile_ = newRecordingName();
    if (recordTmpFile_ && rawStartRecord(documentPath() / *recordTmpFile_)) {
        recordLevelBlock_ = std::move(levelBlock);
        return true;
    }
    // Without a name StopRecording_Duration() has nothing to end or hand over.
    recordTmpFile_.reset();
    return false;
}

bool OstraVoiceMsgEngine::rawStartRecord(const std::filesystem::path& path) {
    if (!recorder_ || recorder_->isRunning()) {
        return false;
    }
    auto& session = av::AudioSession::shared();
    // 0 means that no gain was read from the session, so the device's own setting stays.
    if (inputGain_ != 0.0f) {
        session.setInputGain(inputGain_);
    }
    session.setMode(av::AudioMode::Default);
    recorder_->start(path);
    // Success is read from the recorder's state after start().
    return recorder_->isRunning();
}

// Needs a recording name, not a running recorder, so a recording that ended by itself can still be
// fetched. With nothing to stop, `duration` is left untouched; otherwise it is set even when
// cancelling. The name returned is relative to Documents, and nothing is returned when cancelled
// or when the file is not there.
std::optional<std::string> OstraVoiceMsgEngine::StopRecording_Duration(bool cancel, std::int32_t* duration) {
    if (!recorder_ || !recordTmpFile_) {
        return std::nullopt;
    }
    if (duration != nullptr) {
        *duration = 0;
    }
    rawStopRecord(duration);
    const std::string name = *recordTmpFile_;
    recordTmpFile_.reset();
    const auto path = documentPath() / name;
    std::error_code error;
    if (!cancel && std::filesystem::exists(path, error)) {
        return name;
    }
    std::filesystem::remove(path, error);
    return std::nullopt;
}

// The caller must have checked recorder_. The level block goes with the recording it was given
// for.
void OstraVoiceMsgEngine::rawStopRecord(std::int32_t* duration) {
    const std::int32_t seconds = recorder_->stop();
    if (duration != nullptr) {
        *duration = seconds;
    }
    recordLevelBlock_ = {};
}

// Works as a toggle: with tag 7 playing, a call with tag 7 stops it and returns false, while tag 8
// stops it and starts the new file. So false means that nothing plays now, not that something
// failed. A recording in progress is cancelled and its file deleted.
bool OstraVoiceMsgEngine::StartPlay_Tag_progressBlock_StatusBlock(const std::string& fileName, std::uint64_t tag,
                                                                  ProgressBlock progressBlock,
                                                                  StatusBlock statusBlock) {
    if (!player_) {
        return false;
    }
    StopRecording_Duration(true);
    if (player_->isRunning()) {
        // Compared before StopPlay(), which sets tag_ to 0.
        const bool sameTag = tag == tag_;
        StopPlay();
        if (sameTag) {
            return false;
        }
    }
    // Blocks, tag and file are stored before the start, because rawStartPlay() reports through
    // them.
    progressBlock_ = std::move(progressBlock);
    statusBlock_ = std::move(statusBlock);
    tag_ = tag;
    playingFile_ = fileName;
    const auto path = documentPath() / fileName;
    if (rawStartPlay(path)) {
        return true;
    }
    // One retry with a fresh session and player. As nothing is running, the teardown does not pass
    // through rawStopPlay(), so blocks, tag and file survive for the second attempt.
    rawUninit();
    rawInit();
    if (rawStartPlay(path)) {
        return true;
    }
    // Nothing plays: forget the playback, so no later stop reports it.
    playingFile_.reset();
    tag_ = 0;
    progressBlock_ = {};
    statusBlock_ = {};
    return false;
}

bool OstraVoiceMsgEngine::rawStartPlay(const std::filesystem::path& path) {
    if (!player_) {
        return false;
    }
    player_->start(path);
    if (!player_->isRunning()) {
        return false;
    }
    fire_File_Tag(true, playingFile_, tag_);
    return true;
}

void OstraVoiceMsgEngine::StopPlay() {
    if (player_ && player_->isRunning()) {
        rawStopPlay();
    }
}

void OstraVoiceMsgEngine::rawStopPlay() {
    playingFile_.reset();
    if (player_) {
        player_->stop();
    }
    // Must come before the resets below, as it calls statusBlock_. The file is left out of a stop
    // report.
    fire_File_Tag(false, std::nullopt, tag_);
    tag_ = 0;
    progressBlock_ = {};
    statusBlock_ = {};
}

void OstraVoiceMsgEngine::playbackQueueStopped(const os::Notification& notification) {
    IMLog("playbackQueueStopped");
    // any_cast matches the exact type: a number posted as another integer type gives null and is
    // ignored.
    const auto* number = std::any_cast<std::uint64_t>(&notification.object);
    // A stop that arrives after this playback was stopped, or after another one began, is not this one's.
    if (player_ && player_->isRunning() && number != nullptr && *number == player_->playbackNumber()) {
        rawStopPlay();
    }
}

// Announces a start or stop in two ways: the status block is called directly, then a JSON object
// is posted on the main loop. Stopping tag 7 posts {"start": false, "tag": 7}. Screen darkening
// and speaker switching are turned on with a start and off with a stop.
void OstraVoiceMsgEngine::fire_File_Tag(bool start, const std::optional<std::string>& file, std::uint64_t tag) {
    setAutoBlackScreen_AutoChangeSpeaker(start, start);
    nlohmann::json status{{"start", start}, {"tag", tag}};
    if (file) {
        status["file"] = *file;
    }
    // Called through a copy, so the function stays alive if the callback starts or stops a
    // playback and thereby replaces statusBlock_.
    if (const auto block = statusBlock_) {
        block(start);
    }
    postOnMain(OstraNotifyVoiceStatus, std::move(status));
}

void OstraVoiceMsgEngine::backProgress(const os::Notification& notification) {
    if (const auto* progress = std::any_cast<float>(&notification.object); progress && progressBlock_) {
        progressBlock_(*progress);
    }
}

void OstraVoiceMsgEngine::recordLevel(const os::Notification& notification) {
    // isRecording() drops levels that were still queued when the recording stopped.
    if (const auto* level = std::any_cast<int>(&notification.object); level && recordLevelBlock_ && isRecording()) {
        recordLevelBlock_(*level);
    }
}

// Auto-lock is held off at the first tick that finds a playback or the force flag, but allowed
// again only at the second tick counted without either, so a short pause between two messages need
// not switch it back and forth.
void OstraVoiceMsgEngine::disableTimerFunc() {
    auto& application = ui::Application::shared();
    if (forceDisableAutoLock_ || isPlaying()) {
        if (!application.isIdleTimerDisabled()) {
            IMLog("disable auto lock");
            application.setIdleTimerDisabled(true);
        }
    } else if (application.isIdleTimerDisabled()) {
        if (++autoLockTicks_ >= 2) {
            autoLockTicks_ = 0;
            IMLog("enable auto lock");
            application.setIdleTimerDisabled(false);
        }
    }
}

// prepare() sets the count back to 0. Only the count is tested, so once it passes the limit a
// running recording or playback is stopped too; the next Instance() sets everything up anew.
void OstraVoiceMsgEngine::idleTimerFunc() {
    ++idleCount_;
    IMLog("{}*********", idleCount_);
    if (idleCount_ > kIdleTicksBeforeTeardown) {
        rawUninit();
    }
}

}  // namespace halyard
