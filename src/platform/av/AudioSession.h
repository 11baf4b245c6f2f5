#pragma once

#include <mutex>
#include <string>

#include "platform/av/AudioStatus.h"

namespace av {

enum class AudioCategory {
    SoloAmbient,    // the device's default: plays through the speaker, no recording
    Playback,       // media playback: the speaker, or headphones when plugged in
    PlayAndRecord,  // voice: the receiver (earpiece) unless overridden to the speaker, or headphones
};

enum class AudioMode { Default, VoiceChat, VideoChat, Measurement };

// Why the route changed; the numbers are the device's own.
enum class RouteChangeReason : int {
    Unknown = 0,
    NewDeviceAvailable = 1,    // headphones plugged in
    OldDeviceUnavailable = 2,  // headphones pulled out
    CategoryChange = 3,
    Override = 4,
    WakeFromSleep = 6,
    NoSuitableRouteForCategory = 7,
    RouteConfigurationChange = 8,
};

// Port names of a route.
inline constexpr const char* kPortSpeaker = "Speaker";
inline constexpr const char* kPortReceiver = "Receiver";
inline constexpr const char* kPortHeadphones = "Headphones";
inline constexpr const char* kPortBuiltInMicrophone = "MicrophoneBuiltIn";
inline constexpr const char* kPortHeadsetMicrophone = "HeadsetMicrophone";

struct AudioRoute {
    std::string input;   // kPortBuiltInMicrophone or kPortHeadsetMicrophone
    std::string output;  // kPortSpeaker, kPortReceiver or kPortHeadphones
    bool operator==(const AudioRoute&) const = default;
};

// Notifications of os::NotificationCenter::defaultCenter(), posted synchronously on the thread that caused
// them (the tests, which deliver the device's events, or the caller of a setter), after the session's state
// has changed, with the session as sender.
//   kInterruptionNotification  userInfo {kInterruptionTypeKey: 1 began / 0 ended,
//                                        kInterruptionOptionKey: 1 when the ended interruption lets
//                                        playback resume, else 0}
//   kRouteChangeNotification   userInfo {kRouteChangeReasonKey: a RouteChangeReason as an integer,
//                                        kRouteChangeOldOutputKey: the output port before the change}
//   kMediaServicesResetNotification  userInfo null; the session is back to its defaults and must be set up
//                                    again
inline constexpr const char* kInterruptionNotification = "AVAudioSessionInterruptionNotification";
inline constexpr const char* kRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
inline constexpr const char* kMediaServicesResetNotification = "AVAudioSessionMediaServicesWereResetNotification";
inline constexpr const char* kInterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
inline constexpr const char* kInterruptionOptionKey = "AVAudioSessionInterruptionOptionKey";
inline constexpr const char* kRouteChangeReasonKey = "OutputDeviceDidChange_Reason";
inline constexpr const char* kRouteChangeOldOutputKey = "OutputDeviceDidChange_OldRoute";

// The app's one audio session: category, mode, speaker override, input gain and activation, and the route
// they give. The route's output is where the playback sink files what plays (AudioOutput); the input gain
// scales what capture queues deliver.
//
// Route rules: a speaker override wins; else plugged-in headphones; else the receiver in PlayAndRecord, the
// speaker in the other categories. As on the phone, the override ends with a change of category, a plug or
// unplug of headphones, an interruption and a media-services reset.
//
// A category change posts a route change with reason CategoryChange, an override that moves the output one
// with reason Override. Setting a value the session already has changes nothing and posts nothing.
//
// Every operation is safe from any thread.
class AudioSession {
  public:
    static AudioSession& shared();

    // Fails with SessionInterrupted while an interruption lasts; an interruption deactivates the session.
    AudioStatus setActive(bool active);
    bool isActive() const;

    AudioStatus setCategory(AudioCategory category);
    AudioCategory category() const;

    AudioStatus overrideOutputToSpeaker(bool toSpeaker);
    bool isOutputOverriddenToSpeaker() const;

    AudioStatus setMode(AudioMode mode);
    AudioMode mode() const;

    // Linear, 0 to 1 (clamped); 1, the default, leaves captured sound as it is.
    AudioStatus setInputGain(float gain);
    float inputGain() const;

    AudioRoute currentRoute() const;
    bool isInterrupted() const;
    bool headphonesPluggedIn() const;

    // The device's events, delivered by tests.
    void beginInterruption();
    void endInterruption(bool shouldResume);
    void plugInHeadphones();    // route change, reason NewDeviceAvailable
    void unplugHeadphones();    // route change, reason OldDeviceUnavailable
    // Any reason (RouteConfigurationChange, say), the ports staying as they are.
    void deliverRouteChange(RouteChangeReason reason);
    void resetMediaServices();

    // Testing: back to the defaults, posting nothing.
    void reset();

  private:
    struct State {
        bool active = false;
        AudioCategory category = AudioCategory::SoloAmbient;
        AudioMode mode = AudioMode::Default;
        bool speakerOverride = false;
        float inputGain = 1.0f;
        bool interrupted = false;
        bool headphones = false;
    };

    AudioSession() = default;
    static AudioRoute routeOf(const State& state);
    void postRouteChange(RouteChangeReason reason, const std::string& oldOutput);
    void postInterruption(bool began, bool shouldResume);

    mutable std::mutex mutex_;  // guards state_; never held while posting
    State state_;
};

}  // namespace av
