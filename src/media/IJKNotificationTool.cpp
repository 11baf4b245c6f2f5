/*
 * Logs what the player layer announces through the default notification centre. The constructor
 * ties four notification names to member handlers and stores the observer tokens, so the
 * subscriptions share this object's lifetime. The load and playback handlers ignore the
 * notification and read the state from the weakly held player, while the finish handler takes its
 * reason from the notification's user info.
 */
#include "media/IJKNotificationTool.h"

#include "foundation/Log.h"
#include "platform/av/VideoPlayer.h"

namespace lumesca {
namespace {

// Takes the raw integer so that a value outside the listed states still has an answer: null, which
// the caller logs as not recognised together with the number.
const char* ijkPlaybackStateName(int state) {
    switch (state) {
        case static_cast<int>(av::VideoPlaybackState::Stopped): return "stopped";
        case static_cast<int>(av::VideoPlaybackState::Playing): return "playing";
        case static_cast<int>(av::VideoPlaybackState::Paused): return "paused";
        case static_cast<int>(av::VideoPlaybackState::Interrupted): return "interrupted";
        case static_cast<int>(av::VideoPlaybackState::SeekingForward):
        case static_cast<int>(av::VideoPlaybackState::SeekingBackward): return "seeking";
        default: return nullptr;
    }
}

const char* ijkFinishReasonName(int reason) {
    switch (reason) {
        case static_cast<int>(av::VideoFinishReason::Ended): return "ended";
        case static_cast<int>(av::VideoFinishReason::Error): return "error";
        case static_cast<int>(av::VideoFinishReason::UserExited): return "user exited";
        default: return nullptr;
    }
}

}  // namespace

IJKNotificationTool::IJKNotificationTool() {
    auto& center = os::NotificationCenter::defaultCenter();
    // The stored callbacks hold a bare `this`, so the object has to stay at one address while the
    // tokens live; the deleted copy operations keep to that.
    const auto listen = [this, &center](const char* name, void (IJKNotificationTool::*handler)(const os::Notification&)) {
        observers_.push_back(center.observe(name, [this, handler](const os::Notification& notification) {
            (this->*handler)(notification);
        }));
    };
    listen(av::kVideoLoadStateDidChangeNotification, &IJKNotificationTool::loadStateDidChange);
    listen(av::kVideoPlaybackDidFinishNotification, &IJKNotificationTool::moviePlayBackDidFinish);
    listen(av::kVideoIsPreparedToPlayDidChangeNotification, &IJKNotificationTool::mediaIsPreparedToPlayDidChange);
    listen(av::kVideoPlaybackStateDidChangeNotification, &IJKNotificationTool::moviePlayBackStateDidChange);
}

void IJKNotificationTool::loadStateDidChange(const os::Notification& /*notification*/) {
    const auto player = player_.lock();
    const int state = player ? player->loadState() : av::kVideoLoadStateUnknown;
    // The state is a bit mask, so several bits may be set at once. Playthrough is tested first and
    // wins over stalled.
    if (state & av::kVideoLoadStatePlaythroughOK) {
        LOG_INFO("loadStateDidChange: playable through: {}", state);
    } else if (state & av::kVideoLoadStateStalled) {
        LOG_INFO("loadStateDidChange: stalled: {}", state);
    } else {
        LOG_INFO("loadStateDidChange: other: {}", state);
    }
}

void IJKNotificationTool::moviePlayBackDidFinish(const os::Notification& notification) {
    // nlohmann's `value` throws on anything but an object, hence the check before it. A missing
    // key gives a null value, and a null or non-integer reason becomes -1.
    const auto& reasonValue = notification.userInfo.is_object() ? notification.userInfo.value(av::kVideoFinishReasonKey, nlohmann::json())
                                                                : nlohmann::json();
    const int reason = reasonValue.is_number_integer() ? reasonValue.get<int>() : -1;
    if (const char* name = ijkFinishReasonName(reason)) {
        LOG_INFO("moviePlayBackDidFinish: {}: {}", name, reason);
    } else {
        LOG_INFO("moviePlayBackDidFinish: not recognised: {}", reason);
    }
}

void IJKNotificationTool::mediaIsPreparedToPlayDidChange(const os::Notification& /*notification*/) {
    LOG_INFO("mediaIsPreparedToPlayDidChange");
}

void IJKNotificationTool::moviePlayBackStateDidChange(const os::Notification& /*notification*/) {
    const auto player = player_.lock();
    // Without a player there is no state to name, so nothing is logged, whereas
    // `loadStateDidChange` falls back to the unknown state and still writes a line.
    if (!player) {
        return;
    }
    const int state = static_cast<int>(player->playbackState());
    if (const char* name = ijkPlaybackStateName(state)) {
        LOG_INFO("moviePlayBackStateDidChange {}: {}", state, name);
    } else {
        LOG_INFO("moviePlayBackStateDidChange {}: not recognised", state);
    }
}

}  // namespace lumesca
