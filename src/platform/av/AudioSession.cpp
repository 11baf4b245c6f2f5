/*
 * Holds the audio session's state behind one mutex and derives the route from it on each request,
 * so no stored route can go stale. Operations that notify touch the state only under the lock and
 * post after releasing it. Observers run inside the post and may call back into the session; with
 * the non-recursive mutex still held, that would deadlock.
 */
#include "platform/av/AudioSession.h"

#include <algorithm>

#include "platform/os/NotificationCenter.h"

namespace av {

AudioSession& AudioSession::shared() {
    static AudioSession instance;
    return instance;
}

// Takes no lock, so callers already holding mutex_ can use it before and after a change. The input
// depends on the headphones alone: with them in and the override on, sound comes in by the headset
// and goes out by the speaker.
AudioRoute AudioSession::routeOf(const State& state) {
    AudioRoute route;
    route.input = state.headphones ? kPortHeadsetMicrophone : kPortBuiltInMicrophone;
    if (state.speakerOverride) {
        route.output = kPortSpeaker;
    } else if (state.headphones) {
        route.output = kPortHeadphones;
    } else if (state.category == AudioCategory::PlayAndRecord) {
        route.output = kPortReceiver;
    } else {
        route.output = kPortSpeaker;
    }
    return route;
}

AudioStatus AudioSession::setActive(bool active) {
    std::lock_guard lock(mutex_);
    if (active && state_.interrupted) {
        return AudioStatus::SessionInterrupted;
    }
    state_.active = active;
    return AudioStatus::Ok;
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return state_.active;
}

AudioStatus AudioSession::setCategory(AudioCategory category) {
    std::string oldOutput;
    {
        std::lock_guard lock(mutex_);
        // Returning here also leaves a speaker override in place.
        if (state_.category == category) {
            return AudioStatus::Ok;
        }
        oldOutput = routeOf(state_).output;
        state_.category = category;
        state_.speakerOverride = false;
    }
    // Posted even when the port stays the same, as from SoloAmbient to Playback without
    // headphones, both on the speaker.
    postRouteChange(RouteChangeReason::CategoryChange, oldOutput);
    return AudioStatus::Ok;
}

AudioCategory AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return state_.category;
}

AudioStatus AudioSession::overrideOutputToSpeaker(bool toSpeaker) {
    std::string oldOutput;
    {
        std::lock_guard lock(mutex_);
        oldOutput = routeOf(state_).output;
        state_.speakerOverride = toSpeaker;
        // The flag is kept even when the port does not move, as in Playback without headphones,
        // and then nothing is posted. In PlayAndRecord without headphones, turning it on moves
        // Receiver to Speaker and posts Receiver as the old port.
        if (routeOf(state_).output == oldOutput) {
            return AudioStatus::Ok;
        }
    }
    postRouteChange(RouteChangeReason::Override, oldOutput);
    return AudioStatus::Ok;
}

bool AudioSession::isOutputOverriddenToSpeaker() const {
    std::lock_guard lock(mutex_);
    return state_.speakerOverride;
}

AudioStatus AudioSession::setMode(AudioMode mode) {
    std::lock_guard lock(mutex_);
    state_.mode = mode;
    return AudioStatus::Ok;
}

AudioMode AudioSession::mode() const {
    std::lock_guard lock(mutex_);
    return state_.mode;
}

AudioStatus AudioSession::setInputGain(float gain) {
    std::lock_guard lock(mutex_);
    state_.inputGain = std::clamp(gain, 0.0f, 1.0f);
    return AudioStatus::Ok;
}

float AudioSession::inputGain() const {
    std::lock_guard lock(mutex_);
    return state_.inputGain;
}

AudioRoute AudioSession::currentRoute() const {
    std::lock_guard lock(mutex_);
    return routeOf(state_);
}

bool AudioSession::isInterrupted() const {
    std::lock_guard lock(mutex_);
    return state_.interrupted;
}

bool AudioSession::headphonesPluggedIn() const {
    std::lock_guard lock(mutex_);
    return state_.headphones;
}

void AudioSession::beginInterruption() {
    {
        std::lock_guard lock(mutex_);
        state_.interrupted = true;
        state_.active = false;
        state_.speakerOverride = false;
    }
    postInterruption(true, false);
}

// Leaves the session inactive: setActive(true) has to be called again, and is accepted once the
// flag is cleared.
void AudioSession::endInterruption(bool shouldResume) {
    {
        std::lock_guard lock(mutex_);
        state_.interrupted = false;
    }
    postInterruption(false, shouldResume);
}

void AudioSession::plugInHeadphones() {
    std::string oldOutput;
    {
        std::lock_guard lock(mutex_);
        oldOutput = routeOf(state_).output;
        state_.headphones = true;
        state_.speakerOverride = false;
    }
    postRouteChange(RouteChangeReason::NewDeviceAvailable, oldOutput);
}

void AudioSession::unplugHeadphones() {
    std::string oldOutput;
    {
        std::lock_guard lock(mutex_);
        oldOutput = routeOf(state_).output;
        state_.headphones = false;
        state_.speakerOverride = false;
    }
    postRouteChange(RouteChangeReason::OldDeviceUnavailable, oldOutput);
}

void AudioSession::deliverRouteChange(RouteChangeReason reason) {
    // No state changes, so the old port sent is the current one.
    postRouteChange(reason, currentRoute().output);
}

void AudioSession::resetMediaServices() {
    {
        std::lock_guard lock(mutex_);
        // Whether headphones are plugged in is a fact of the hardware, so it outlives the reset;
        // the other fields, a running interruption included, go back to their defaults.
        const bool headphones = state_.headphones;
        state_ = State{};
        state_.headphones = headphones;
    }
    os::NotificationCenter::defaultCenter().post({kMediaServicesResetNotification, {}, nullptr, this});
}

void AudioSession::reset() {
    std::lock_guard lock(mutex_);
    // Forgets the headphones too, unlike resetMediaServices.
    state_ = State{};
}

void AudioSession::postRouteChange(RouteChangeReason reason, const std::string& oldOutput) {
    // Each inner pair starts with a string, so the JSON library builds an object and not an array
    // of arrays.
    nlohmann::json userInfo = {{kRouteChangeReasonKey, static_cast<int>(reason)}, {kRouteChangeOldOutputKey, oldOutput}};
    os::NotificationCenter::defaultCenter().post({kRouteChangeNotification, {}, std::move(userInfo), this});
}

void AudioSession::postInterruption(bool began, bool shouldResume) {
    nlohmann::json userInfo = {{kInterruptionTypeKey, began ? 1 : 0}, {kInterruptionOptionKey, shouldResume ? 1 : 0}};
    os::NotificationCenter::defaultCenter().post({kInterruptionNotification, {}, std::move(userInfo), this});
}

}  // namespace av
