// The engine's output: loudspeaker or receiver, headphones, the proximity sensor and the session's
// interruptions.
#include <nlohmann/json.hpp>

#include "halyard/IMLog.h"
#include "halyard/OstraVoiceMsgEngine.h"
#include "halyard/OstraVoiceNotifications.h"
#include "halyard/VYAQPlayer.h"
#include "platform/av/AudioSession.h"
#include "platform/av/ProximitySensor.h"
#include "platform/os/RunLoop.h"

namespace halyard {
namespace {

// A key that is missing or holds no integer reads as 0, which handleAudioSessionInterruption takes
// as an ended interruption.
int voiceRoutesUserInfoInt(const os::Notification& notification, const char* key) {
    const auto& info = notification.userInfo;
    return info.is_object() && info.contains(key) && info[key].is_number_integer() ? info[key].get<int>() : 0;
}

}  // namespace

void OstraVoiceMsgEngine::setAutoBlackScreen_AutoChangeSpeaker(bool blackScreen, bool changeSpeaker) {
    autoBlackScreen_ = blackScreen;
    // Changing the speaker counts only together with the black screen: (false, true) stores false,
    // because the sensor that would drive it is then not monitored.
    autoChangeLoudSpeaker_ = blackScreen && changeSpeaker;
    auto& sensor = av::ProximitySensor::shared();
    if (sensor.isMonitoringEnabled() != autoBlackScreen_) {
        sensor.setMonitoringEnabled(autoBlackScreen_);
    }
}

void OstraVoiceMsgEngine::setLoudSpeaker(bool on) {
    // The wish is stored even while a headset is in. handleAudioSessionRouteChange compares it
    // with currentLoudSpeaker_ and applies it once the headset is gone.
    wantedLoudSpeaker_ = on;
    if (currentLoudSpeaker_ != on && !hasHeadset()) {
        rawSetLoudSpeaker(on);
    }
}

void OstraVoiceMsgEngine::rawSetLoudSpeaker(bool on) {
    os::dispatch_main([this, on] {
        IMLog("setLoudSpeaker {}", on ? 1 : 0);
        wantedLoudSpeaker_ = on;
        auto& session = av::AudioSession::shared();
        if (const auto status = session.setCategory(av::AudioCategory::PlayAndRecord); status != av::AudioStatus::Ok) {
            IMLog("AVAudioSession error setting category:{}", av::describe(status));
            return;
        }
        if (const auto status = session.overrideOutputToSpeaker(on); status != av::AudioStatus::Ok) {
            IMLog("AVAudioSession error overrideOutputAudioPort:{}", av::describe(status));
            return;
        }
        // Reached only when the session took both calls. After a failure the flag still names the
        // old output while wantedLoudSpeaker_ holds the new one, the difference a later route
        // change looks for to try again.
        currentLoudSpeaker_ = on;
        // What was heard through the other output is heard again.
        if (player_ && player_->isRunning()) {
            player_->rewind();
        }
    });
}

bool OstraVoiceMsgEngine::hasHeadset() const {
    const std::string output = av::AudioSession::shared().currentRoute().output;
    if (output.empty()) {
        IMLog("AudioRoute: SILENT, do nothing!");
        return false;
    }
    IMLog("AudioRoute: {}", output);
    // Matches part of the port name, so "Headphones" counts; a name with neither word is treated
    // as no headset.
    return output.find("Headphone") != std::string::npos || output.find("Headset") != std::string::npos;
}

void OstraVoiceMsgEngine::sensorStateChange() {
    auto& sensor = av::ProximitySensor::shared();
    const bool close = sensor.proximityState();
    IMLog("sensorstate {}", close ? 1 : 0);
    // A sensor report that arrives with the black screen setting off turns monitoring off again.
    if (!autoBlackScreen_) {
        sensor.setMonitoringEnabled(false);
    }
    // Needs both the per-playback setting and the engine-wide mode. Near the ear (close is true)
    // selects the receiver, away from it the loudspeaker.
    if (autoChangeLoudSpeaker_ && autoLoudSpeakerMode_) {
        rawSetLoudSpeaker(!close);
    }
}

void OstraVoiceMsgEngine::handleAudioSessionRouteChange(const os::Notification& notification) {
    const int reason = voiceRoutesUserInfoInt(notification, av::kRouteChangeReasonKey);
    IMLog("{}", reason);
    if (reason == static_cast<int>(av::RouteChangeReason::RouteConfigurationChange)) {
        // Applies the present output again and returns, so this reason posts no
        // OstraNotifyRouteChange.
        rawSetLoudSpeaker(currentLoudSpeaker_);
        return;
    }
    if (!hasHeadset()) {
        // setLoudSpeaker(true) with a headset in leaves wanted true and current false; pulling the
        // headset out brings control here and the loudspeaker comes on.
        if (wantedLoudSpeaker_ != currentLoudSpeaker_) {
            rawSetLoudSpeaker(wantedLoudSpeaker_);
        }
    } else {
        // Only the current flag drops; wantedLoudSpeaker_ keeps the choice for when the headset is
        // removed.
        currentLoudSpeaker_ = false;
    }
    // Narrower than hasHeadset(): the name must equal kPortHeadphones, so a port matched only by
    // "Headset" posts nothing.
    if (av::AudioSession::shared().currentRoute().output == av::kPortHeadphones) {
        postOnMain(OstraNotifyRouteChange, nlohmann::json{{"portType", av::kPortHeadphones}});
    }
}

void OstraVoiceMsgEngine::handleAudioSessionInterruption(const os::Notification& notification) {
    const int type = voiceRoutesUserInfoInt(notification, av::kInterruptionTypeKey);
    if (type == 1) {
        IMLog("AVAudioSessionInterruptionTypeBegan");
        // The recording's name stays, so a later stop still hands over what was recorded.
        if (isRecording()) {
            rawStopRecord(nullptr);
        }
        StopPlay();
    } else if (type == 0) {
        IMLog("AVAudioSessionInterruptionTypeEnded");
    }
    // Posted whatever the type, and for a beginning only after recording and playback have been
    // told to stop.
    postOnMain(OstraNotifyInterruption, nlohmann::json{{"InterruptionType", type}});
}

void OstraVoiceMsgEngine::handleMediaServicesReset() {
    // Only tears down; setting up again is left to the next Instance() or prepare().
    rawUninit();
}

}  // namespace halyard
