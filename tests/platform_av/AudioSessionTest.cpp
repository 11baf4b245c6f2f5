/*
 * Checks the audio session's routing, interruptions and resets, together with the proximity sensor
 * and the microphone permission. The objects under test are shared singletons, so a test drives
 * them by simulated device events and then reads their state or the notifications they posted.
 * Notifications are collected by an observer that has to be registered before the events it should
 * see. Permission answers come through callbacks, which need the main loop to run or the held
 * requests to be answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AvFixture.h"
#include "platform/av/AudioSession.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ProximitySensor.h"
#include "platform/os/NotificationCenter.h"

namespace av::test {
namespace {

// Every notification of one name, as delivered.
class NotificationLog {
  public:
    // The observer callback captures this, so a log has to stay where it was constructed for as
    // long as it observes.
    explicit NotificationLog(const char* name)
        : token_(os::NotificationCenter::defaultCenter().observe(
              name, [this](const os::Notification& notification) { userInfos.push_back(notification.userInfo); })) {}

    std::vector<nlohmann::json> userInfos;

  private:
    // Declared after userInfos because members are built in this order: the list already exists
    // when the observer is registered, and the token is destroyed before the list.
    os::ObserverToken token_;
};

// Builds the expected payload. The reason is compared as its integer value, and oldOutput names
// the output in use before the change, not the one after it.
nlohmann::json routeChange(RouteChangeReason reason, const char* oldOutput) {
    return {{kRouteChangeReasonKey, static_cast<int>(reason)}, {kRouteChangeOldOutputKey, oldOutput}};
}

using AudioSessionTest = AvFixture;

TEST_F(AudioSessionTest, TheRouteFollowsCategoryOverrideAndHeadphones) {
    struct Case {
        AudioCategory category;
        bool speaker;
        bool headphones;
        const char* output;
        const char* input;
    };
    // Without headphones, only PlayAndRecord without the override leads to the receiver.
    // Headphones take the output in either category until the speaker override wins it back, and
    // that override moves the output alone: the last row still records from the headset
    // microphone.
    const Case cases[] = {
        {AudioCategory::SoloAmbient, false, false, "Speaker", "MicrophoneBuiltIn"},
        {AudioCategory::Playback, false, false, "Speaker", "MicrophoneBuiltIn"},
        {AudioCategory::PlayAndRecord, false, false, "Receiver", "MicrophoneBuiltIn"},
        {AudioCategory::PlayAndRecord, true, false, "Speaker", "MicrophoneBuiltIn"},
        {AudioCategory::Playback, false, true, "Headphones", "HeadsetMicrophone"},
        {AudioCategory::PlayAndRecord, false, true, "Headphones", "HeadsetMicrophone"},
        {AudioCategory::PlayAndRecord, true, true, "Speaker", "HeadsetMicrophone"},
    };
    auto& session = AudioSession::shared();
    for (const auto& c : cases) {
        session.reset();
        if (c.headphones) {
            session.plugInHeadphones();
        }
        session.setCategory(c.category);
        // The override has to follow the category, since a category change ends it. In the
        // opposite order the fourth row would end at the receiver instead of the speaker.
        session.overrideOutputToSpeaker(c.speaker);
        EXPECT_EQ(session.currentRoute(), (AudioRoute{c.input, c.output}))
            << static_cast<int>(c.category) << " speaker " << c.speaker << " headphones " << c.headphones;
    }
}

TEST_F(AudioSessionTest, RouteChangesCarryTheirReasonAndTheOldOutput) {
    auto& session = AudioSession::shared();
    NotificationLog changes(kRouteChangeNotification);

    session.setCategory(AudioCategory::PlayAndRecord);
    // Setting the category or the override to the value it already has posts nothing, so the
    // repeated calls here leave no entry in the log.
    session.setCategory(AudioCategory::PlayAndRecord);
    session.overrideOutputToSpeaker(true);
    session.overrideOutputToSpeaker(true);
    // The change to Playback ends the override as part of the same event: the log gets one
    // CategoryChange and no separate Override entry.
    session.setCategory(AudioCategory::Playback);
    EXPECT_FALSE(session.isOutputOverriddenToSpeaker()) << "a category change ends the override";
    session.plugInHeadphones();
    session.deliverRouteChange(RouteChangeReason::RouteConfigurationChange);
    session.unplugHeadphones();

    // Each entry names the output before its event. PlayAndRecord had moved the sound to the
    // receiver, so the override reports "Receiver", and the next category change reports the
    // "Speaker" that the override had chosen. The delivered configuration change moves nothing and
    // reports the current "Headphones".
    EXPECT_EQ(changes.userInfos, (std::vector<nlohmann::json>{
                                     routeChange(RouteChangeReason::CategoryChange, "Speaker"),
                                     routeChange(RouteChangeReason::Override, "Receiver"),
                                     routeChange(RouteChangeReason::CategoryChange, "Speaker"),
                                     routeChange(RouteChangeReason::NewDeviceAvailable, "Speaker"),
                                     routeChange(RouteChangeReason::RouteConfigurationChange, "Headphones"),
                                     routeChange(RouteChangeReason::OldDeviceUnavailable, "Headphones"),
                                 }));
}

TEST_F(AudioSessionTest, AnInterruptionDeactivatesTheSessionUntilItEnds) {
    auto& session = AudioSession::shared();
    NotificationLog interruptions(kInterruptionNotification);
    session.setCategory(AudioCategory::PlayAndRecord);
    session.overrideOutputToSpeaker(true);
    ASSERT_EQ(session.setActive(true), AudioStatus::Ok);

    session.beginInterruption();
    EXPECT_FALSE(session.isActive());
    EXPECT_FALSE(session.isOutputOverriddenToSpeaker());
    // While the interruption lasts, activation is refused with a status of its own. After
    // endInterruption the same call succeeds.
    EXPECT_EQ(session.setActive(true), AudioStatus::SessionInterrupted);
    session.endInterruption(true);
    EXPECT_EQ(session.setActive(true), AudioStatus::Ok);

    // The begin arrives as type 1 with option 0, the end as type 0. The option 1 of the end comes
    // from the true passed to endInterruption.
    EXPECT_EQ(interruptions.userInfos,
              (std::vector<nlohmann::json>{{{kInterruptionTypeKey, 1}, {kInterruptionOptionKey, 0}},
                                           {{kInterruptionTypeKey, 0}, {kInterruptionOptionKey, 1}}}));
}

TEST_F(AudioSessionTest, AMediaServicesResetForgetsTheSetUpButNotThePluggedHeadphones) {
    auto& session = AudioSession::shared();
    NotificationLog resets(kMediaServicesResetNotification);
    // Category, mode, gain and activity are all moved off their defaults first. Otherwise the
    // checks after the reset would pass even if it did nothing.
    session.setCategory(AudioCategory::PlayAndRecord);
    session.setMode(AudioMode::VoiceChat);
    session.setInputGain(0.3f);
    session.setActive(true);
    session.plugInHeadphones();

    session.resetMediaServices();
    EXPECT_EQ(resets.userInfos.size(), 1u);
    EXPECT_EQ(session.category(), AudioCategory::SoloAmbient);
    EXPECT_EQ(session.mode(), AudioMode::Default);
    EXPECT_EQ(session.inputGain(), 1.0f);
    EXPECT_FALSE(session.isActive());
    // Plugged headphones are a fact about the device rather than a setting, so the route still
    // leads to them although the category fell back.
    EXPECT_EQ(session.currentRoute().output, "Headphones");
}

TEST_F(AudioSessionTest, TheProximitySensorReportsOnlyWhileMonitoring) {
    auto& sensor = ProximitySensor::shared();
    NotificationLog changes(kProximityStateDidChangeNotification);
    std::vector<bool> states;
    // The state is read inside the callback, so the sensor must have updated proximityState()
    // before it posts the notification.
    auto token = os::NotificationCenter::defaultCenter().observe(
        kProximityStateDidChangeNotification, [&](const os::Notification&) { states.push_back(sensor.proximityState()); });

    sensor.deliverProximity(true);
    EXPECT_FALSE(sensor.proximityState()) << "not monitoring";
    // The sensor remembers what was delivered while it was off: enabling monitoring reports the
    // earlier true at once, which is the first entry in states. The next two deliveries add false
    // and true, and the repeated true adds nothing.
    sensor.setMonitoringEnabled(true);
    sensor.deliverProximity(false);
    sensor.deliverProximity(true);
    sensor.deliverProximity(true);
    // Switching monitoring off puts the state back to false without a notification, so no fourth
    // entry appears.
    sensor.setMonitoringEnabled(false);
    EXPECT_FALSE(sensor.proximityState());
    sensor.deliverProximity(false);

    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(AudioSessionTest, TheMicrophoneAsksThePersonOnceAndKeepsTheAnswer) {
    auto& microphone = MicrophonePermission::shared();
    microphone.setPersonAnswer(false);
    std::vector<bool> answers;
    // The answer is delivered through the main loop, not from inside the call, so the permission
    // still reads Undetermined until runPending().
    microphone.requestRecordPermission([&answers](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(microphone.recordPermission(), RecordPermission::Undetermined);
    runPending();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(microphone.recordPermission(), RecordPermission::Denied);

    microphone.setPersonAnswer(true);
    microphone.requestRecordPermission([&answers](bool granted) { answers.push_back(granted); });
    runPending();
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "a refusal stands; the person is not asked again";
}

TEST_F(AudioSessionTest, HeldMicrophoneRequestsWaitForTheTest) {
    auto& microphone = MicrophonePermission::shared();
    microphone.holdRequests(true);
    int granted = 0;
    microphone.requestRecordPermission([&granted](bool yes) { granted += yes ? 1 : 0; });
    // A request without a callback is still held, answered and counted, so an empty function must
    // not be called.
    microphone.requestRecordPermission({});
    advance(10);
    EXPECT_EQ(granted, 0);
    // Held requests survive any advance of the clock. Answering them runs the callbacks before the
    // call returns, which is why granted can be checked without running the loop again.
    EXPECT_EQ(microphone.answerHeldRequests(), 2u);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(microphone.recordPermission(), RecordPermission::Granted);
    EXPECT_EQ(microphone.requestCount(), 2u);
}

}  // namespace
}  // namespace av::test
