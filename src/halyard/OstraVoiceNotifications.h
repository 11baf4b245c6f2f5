#pragma once

// The voice engine's notifications on os::NotificationCenter::defaultCenter(). Their data rides in the
// notification's object, never in its user info.
namespace halyard {

// Recorder, once per metered capture buffer, on the capture thread. Object: the level 0 to 9, an int.
inline constexpr const char* OstraNotifyRecordLevel = "OstraNotifyRecordLevel";
// Player, after each buffer queued during playback, on the player's loop. Object: the part of the file handed
// to the output so far, a float above 0 and below 1.
inline constexpr const char* OstraNotifyPlaybackProgross = "OstraNotifyPlaybackProgross";
// Player, when its output queue stopped running, on the player's loop. Object: the player's playback number
// (std::uint64_t), so a late stop is never taken for the stop of a later playback.
inline constexpr const char* kPlaybackQueueStoppedNotification = "playbackQueueStopped";

// Engine, on the main loop. Objects are nlohmann::json dictionaries where the table below says so.
// {"start": bool, "tag": unsigned, "file": relative name (only at a start)}, at each playback start and stop.
inline constexpr const char* OstraNotifyVoiceStatus = "OstraNotifyVoiceStatus";
// No object; by OstraVoiceMsgEngine::StopAll.
inline constexpr const char* OstraNotifyStopAllPlay = "OstraNotifyStopAllPlay";
// {"InterruptionType": 1 began / 0 ended}, for every interruption of the audio session.
inline constexpr const char* OstraNotifyInterruption = "OstraNotifyInterruption";
// {"portType": "Headphones"}, after a route change that leaves headphones as the output.
inline constexpr const char* OstraNotifyRouteChange = "OstraNotifyRouteChange";

}  // namespace halyard
