/*
 * Runs one recording at a time and hands each stopped one over to its own writer. A start claims a
 * file, gives an encapsulator on it to the recorder and starts two timers; a stop ends the capture
 * and, unless it cancels, files the writer with its path and time in finishing_. The writer's
 * later report takes that entry out again, and only a report that finds one reaches the delegate
 * as a finished file. Interruptions, route changes and write failures are brought to the main
 * thread before they touch the recording state.
 */
#include "media/RecorderManager.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <spdlog/spdlog.h>

#include "foundation/LocalImageHelper.h"
#include "media/RecordingDelegate.h"
#include "media/voicenote/Encapsulator.h"
#include "platform/av/AudioSession.h"
#include "platform/os/Dispatch.h"
#include "platform/os/Timer.h"

namespace lumesca {
namespace {

// A missing, non-object or non-integer value reads as 0 instead of throwing, so an incomplete
// notification is never taken for interruption type 1.
int recorderManagerInteger(const os::Notification& notification, const char* key) {
    const auto& info = notification.userInfo;
    if (!info.is_object() || !info.contains(key) || !info[key].is_number_integer()) {
        return 0;
    }
    return info[key].get<int>();
}

}  // namespace

RecorderManager& RecorderManager::sharedManager() {
    static const std::shared_ptr<RecorderManager> shared = [] {
        // Construction and init are separate because weak_from_this() is empty until a shared_ptr
        // owns the object, and init passes weak references to its observers.
        auto manager = std::make_shared<RecorderManager>(Token{});
        manager->init();
        return manager;
    }();
    return *shared;
}

RecorderManager::RecorderManager(Token) {}

RecorderManager::~RecorderManager() {
    invalidateTimers();
}

void RecorderManager::init() {
    auto& session = av::AudioSession::shared();
    auto& center = os::NotificationCenter::defaultCenter();
    // The observers hold the manager weakly, so the registrations it stores do not keep it alive
    // in a cycle.
    const std::weak_ptr<RecorderManager> weak = weak_from_this();
    interruptionObserver_ = center.observe(av::kInterruptionNotification, [weak](const os::Notification& note) {
        if (const auto manager = weak.lock()) {
            manager->audioSessionInterrupted(note);
        }
    });
    if (session.setCategory(av::AudioCategory::PlayAndRecord) != av::AudioStatus::Ok) {
        spdlog::error("couldn't set audio category!");
    }
    routeChangeObserver_ = center.observe(av::kRouteChangeNotification, [weak](const os::Notification& note) {
        if (const auto manager = weak.lock()) {
            manager->audioRouteChanged(note);
        }
    });
    if (const auto status = session.setActive(true); status != av::AudioStatus::Ok) {
        spdlog::error("AudioSessionSetActive (true) failed: {}", av::code(status));
    }
    cancelledWithTheAccount_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::VoiceRecording, weak, &RecorderManager::cancelRecordingOfLeavingAccount);
}

void RecorderManager::setDelegate(std::weak_ptr<RecordingDelegate> delegate) {
    std::lock_guard lock(sharedMutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<RecordingDelegate> RecorderManager::delegate() const {
    std::lock_guard lock(sharedMutex_);
    // The caller gets a strong reference and the mutex is free again on return, so the delegate
    // outlives the call made on it and may itself call setDelegate without deadlock.
    return delegate_.lock();
}

void RecorderManager::startRecording() {
    // A recording still running is stopped, not cancelled: its file is completed and reported
    // while the new one runs.
    if (recording_) {
        stopRecording();
    }
    std::error_code error;
    std::filesystem::create_directories(LocalImageHelper::getStoredFilePath(), error);
    // The name is claimed on disk at once, so two recordings started in one millisecond get files of their own.
    const auto claimed = LocalImageHelper::claimFinalPathFromCurrentTime();
    if (!claimed) {
        if (const auto listener = delegate()) {
            listener->recordingFailed(RecordingDelegate::kRecordingFailure);
        }
        return;
    }
    filename_ = claimed->string();
    spdlog::debug("filename:{}", filename_);

    encapsulator_ = std::make_shared<Encapsulator>(filename_);
    // A new encapsulator clears its path and writes its pages beside it until the note is over: put the
    // claim back, or a recording started before this one is over would be given the same name.
    std::ofstream{filename_, std::ios::binary};
    encapsulator_->setDelegete(weak_from_this());
    spdlog::debug("audio session category : {}", static_cast<int>(av::AudioSession::shared().category()));
    if (!recorder_.StartRecord(encapsulator_)) {
        // Nobody learns the name of a file that never started: it goes.
        encapsulator_.reset();
        std::filesystem::remove(filename_, error);
        if (const auto listener = delegate()) {
            listener->recordingFailed(RecordingDelegate::kRecordingFailure);
        }
        return;
    }
    recording_ = true;
    dateStartRecording_ = os::now();
    // Equal dates make the recorded time 0 until the stop. With an old stop at 100 s kept beside a
    // new start at 130 s, it would read -30.
    dateStopRecording_ = dateStartRecording_;
    if (!levelMeter_) {
        levelMeter_ = av::LevelMeterState{};
    }
    const std::weak_ptr<RecorderManager> weak = weak_from_this();
    timerLevelMeter_ = os::Timer::scheduled(kLevelMeterInterval, true, [weak](os::Timer&) {
        if (const auto manager = weak.lock()) {
            manager->updateLevelMeter();
        }
    });
    timerTimeout_ = os::Timer::scheduled(kTimeout, false, [weak](os::Timer&) {
        if (const auto manager = weak.lock()) {
            manager->timeoutCheck();
        }
    });
}

void RecorderManager::stopRecording() {
    stopRecording(false);
}

void RecorderManager::cancelRecordingOfLeavingAccount() {
    if (recording_) {
        cancelRecording();
    }
}

void RecorderManager::cancelRecording() {
    stopRecording(true);
}

// The delegate hears recordingStopped even when nothing is running; everything after the
// recording_ check happens once per recording.
void RecorderManager::stopRecording(bool cancel) {
    if (const auto listener = delegate()) {
        listener->recordingStopped();
    }
    if (!recording_) {
        return;
    }
    recording_ = false;
    invalidateTimers();
    dateStopRecording_ = os::now();
    if (cancel) {
        // A cancelled recording gets no entry in finishing_, so a late finished report from its
        // writer finds nothing and the delegate is not told of a file.
        encapsulator_->stopEncapsulating(true);
    } else {
        // Path and time are taken now: the writer may report after the next recording has begun.
        std::lock_guard lock(sharedMutex_);
        // Filed before StopRecord, since the writer may report from its own thread as soon as
        // capture ends. The entry also shares ownership, so the reset below does not destroy a
        // writer that is still draining. A start at 10.0 s and a stop at 14.5 s store 4.5.
        finishing_[encapsulator_.get()] = {encapsulator_, filename_, recordedTimeInterval()};
    }
    recorder_.StopRecord();
    encapsulator_.reset();
}

double RecorderManager::recordedTimeInterval() const {
    if (!dateStartRecording_ || !dateStopRecording_) {
        return 0;
    }
    return *dateStopRecording_ - *dateStartRecording_;
}

// Timers that are not set are skipped, so this can be repeated, as when the destructor follows a
// stop.
void RecorderManager::invalidateTimers() {
    for (auto* timer : {&timerLevelMeter_, &timerTimeout_}) {
        if (*timer) {
            (*timer)->invalidate();
            timer->reset();
        }
    }
}

void RecorderManager::updateLevelMeter() {
    const auto listener = delegate();
    // Without a delegate the recorder is not asked, and levelMeter_ keeps its last value.
    if (!listener) {
        return;
    }
    levelMeter_ = recorder_.currentLevel();
    listener->levelMeterChanged(levelMeter_->peakPower);
}

void RecorderManager::timeoutCheck() {
    if (const auto listener = delegate()) {
        listener->recordingTimeout(filename_);
    }
}

// Finds the entry by the writer's address and moves it out under the lock, so each stopped
// recording is handed out once; a cancelled or unknown writer gives nullopt.
std::optional<RecorderManager::Finishing> RecorderManager::takeFinishing(const Encapsulator& encapsulator) {
    std::lock_guard lock(sharedMutex_);
    const auto found = finishing_.find(&encapsulator);
    if (found == finishing_.end()) {
        return std::nullopt;
    }
    Finishing finishing = std::move(found->second);
    finishing_.erase(found);
    // The empty body is intended: the capture carries the reference to the main loop and drops it
    // there. The returned entry has a null encapsulator, so callers use only its name and time.
    os::dispatch_main([writer = std::move(finishing.encapsulator)] {});
    return finishing;
}

void RecorderManager::encapsulatingOver(Encapsulator& encapsulator, const std::filesystem::path&) {
    const auto finished = takeFinishing(encapsulator);
    if (!finished) {
        return;
    }
    // Called with sharedMutex_ released, on the thread of the writer's report.
    if (const auto listener = delegate()) {
        listener->recordingFinishedWithFileName_time(finished->fileName, finished->time);
    }
}

void RecorderManager::encapsulatingFailed(Encapsulator& encapsulator, const std::filesystem::path&) {
    // Only the removal matters here: once the entry is gone, this writer can no longer be reported
    // as finished.
    takeFinishing(encapsulator);
    // Kept as a bare address for comparison only and never dereferenced, since the writer may be
    // gone when the main loop gets to it.
    const Encapsulator* failed = &encapsulator;
    os::dispatch_main([weak = weak_from_this(), failed] {
        const auto manager = weak.lock();
        if (!manager) {
            return;
        }
        // A file that fails while still recording ends its recording.
        if (manager->recording_ && manager->encapsulator_.get() == failed) {
            // The delegate hears recordingStopped from this cancel first and recordingFailed after
            // it.
            manager->cancelRecording();
        }
        // Reported also when the recording had already stopped and only its writer was still at
        // work.
        manager->failRecording();
    });
}

void RecorderManager::failRecording() {
    if (const auto listener = delegate()) {
        listener->recordingFailed(RecordingDelegate::kRecordingFailure);
    }
}

void RecorderManager::stopOnMainThread() {
    const auto stop = [weak = weak_from_this()] {
        // recording_ is tested when the lambda runs, on the main thread, so a stop that came in
        // between is not repeated and an idle manager sends no recordingStopped.
        if (const auto manager = weak.lock(); manager && manager->recording_) {
            manager->stopRecording();
        }
    };
    if (os::isMainThread()) {
        stop();
    } else {
        os::dispatch_main(stop);
    }
}

void RecorderManager::audioSessionInterrupted(const os::Notification& notification) {
    if (recorderManagerInteger(notification, av::kInterruptionTypeKey) == 1) {
        stopOnMainThread();
    }
}

void RecorderManager::audioRouteChanged(const os::Notification& notification) {
    // A route change caused by a category change leaves the recording running; other reasons end
    // it as a normal stop, so what was captured is kept.
    if (recorderManagerInteger(notification, av::kRouteChangeReasonKey) !=
        static_cast<int>(av::RouteChangeReason::CategoryChange)) {
        stopOnMainThread();
    }
}

}  // namespace lumesca
