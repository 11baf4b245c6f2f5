/*
 * Runs one voice note at a time through a `Decapsulator` that is created anew for every file.
 * Starting a file first stops the current one, then installs the new delegate, sets the audio
 * route and begins to play. The reader's end report is moved to the main queue and counts only if
 * that reader is still the current one. Proximity monitoring is switched on with playback and off
 * when it stops or ends, and sensor changes switch the session category meanwhile.
 */
#include "media/PlayerManager.h"

#include <spdlog/spdlog.h>

#include "media/Decapsulator.h"
#include "media/PlayingDelegate.h"
#include "platform/av/AudioSession.h"
#include "platform/av/ProximitySensor.h"
#include "platform/os/Dispatch.h"

namespace lumesca {

PlayerManager& PlayerManager::sharedManager() {
    static const std::shared_ptr<PlayerManager> shared = [] {
        auto manager = std::make_shared<PlayerManager>(Token{});
        // `init` is separate from the constructor because `weak_from_this` is empty until a shared
        // pointer owns the object.
        manager->init();
        return manager;
    }();
    return *shared;
}

PlayerManager::~PlayerManager() = default;

void PlayerManager::init() {
    auto& session = av::AudioSession::shared();
    session.setCategory(av::AudioCategory::Playback);
    session.overrideOutputToSpeaker(true);
    session.setActive(true);
    proximityObserver_ = os::NotificationCenter::defaultCenter().observe(
        av::kProximityStateDidChangeNotification, [weak = weak_from_this()](const os::Notification&) {
            if (const auto manager = weak.lock()) {
                manager->sensorStateChange();
            }
        });
    stoppedWithTheAccount_ = AccountLeftovers::shared().whenAccountEnds(
        AccountLeftover::VoicePlayback, weak_from_this(), &PlayerManager::stopPlayingOfLeavingAccount);
}

void PlayerManager::playAudioWithFileName_delegate(const std::optional<std::string>& fileName,
                                                   std::shared_ptr<PlayingDelegate> delegate) {
    if (!fileName) {
        return;
    }
    if (fileName->empty()) {
        if (delegate_) {
            delegate_->playingStoped();
        }
        return;
    }
    // A voice still being fetched for an earlier ask is no longer the one wanted.
    voiceAsks_.dropAll();
    auto& session = av::AudioSession::shared();
    session.setActive(true);
    // Must precede the lines below: it clears `delegate_`, the reader and `playing_`, and leaves
    // the session in PlayAndRecord, which the later `setCategory` turns back to Playback.
    stopPlaying();
    setPlayingDelegate(std::move(delegate));
    decapsulator_ = std::make_shared<Decapsulator>(*fileName);
    decapsulator_->setDelegate(weak_from_this());
    session.setCategory(av::AudioCategory::Playback);
    playing_ = true;
    decapsulator_->play();
    startProximityMonitering();
}

void PlayerManager::stopPlayingOfLeavingAccount() {
    // After a natural end the delegate is still stored, and without this check it would hear a
    // second stop when the account ends.
    if (playing_) {
        stopPlaying();
    }
}

void PlayerManager::stopPlaying() {
    stopProximityMonitering();
    decapsulator_.reset();
    playing_ = false;
    // The delegate is moved out and told last, when all state is already reset, so a callback that
    // stops again or starts another file meets a stopped player.
    if (const auto stopped = std::move(delegate_)) {
        stopped->playingStoped();
    }
}

void PlayerManager::setPlayingDelegate(std::shared_ptr<PlayingDelegate> delegate) {
    if (delegate_) {
        delegate_->forcePriviousPlayerStop();
    }
    delegate_ = std::move(delegate);
}

bool PlayerManager::isPlaying() const {
    return playing_;
}

void PlayerManager::decapsulatingAndPlayingOver(Decapsulator& decapsulator) {
    // Both objects are captured weakly: if the reader is replaced before the block runs, the lock
    // gives null or a pointer that differs from `decapsulator_`, and `playingOver` ignores it.
    os::dispatch_main([weak = weak_from_this(), finished = decapsulator.weak_from_this()] {
        if (const auto manager = weak.lock()) {
            manager->playingOver(finished.lock());
        }
    });
}

void PlayerManager::playingOver(const std::shared_ptr<Decapsulator>& decapsulator) {
    // A reader replaced since it reported is not the file playing now.
    if (!decapsulator || decapsulator != decapsulator_ || !playing_) {
        return;
    }
    // Unlike `stopPlaying`, this keeps `delegate_` and the reader, so the same delegate may hear
    // `playingStoped` again at the next start or stop and must cope with the repeat.
    playing_ = false;
    if (delegate_) {
        delegate_->playingStoped();
    }
    stopProximityMonitering();
}

void PlayerManager::sensorStateChange() {
    auto& session = av::AudioSession::shared();
    if (av::ProximitySensor::shared().proximityState()) {
        spdlog::debug("Device is close to user");
        session.setCategory(av::AudioCategory::PlayAndRecord);
    } else {
        spdlog::debug("Device is not close to user");
        session.setCategory(av::AudioCategory::Playback);
    }
}

void PlayerManager::startProximityMonitering() {
    av::ProximitySensor::shared().setMonitoringEnabled(true);
    spdlog::debug("开启距离监听");
}

void PlayerManager::stopProximityMonitering() {
    av::AudioSession::shared().setCategory(av::AudioCategory::PlayAndRecord);
    av::ProximitySensor::shared().setMonitoringEnabled(false);
    spdlog::debug("关闭距离监听");
}

}  // namespace lumesca
