/*
 * Passes the kit's voice calls straight to the shared voice engine and hands its results back
 * unchanged, keeping no state of its own.
 */
#include "halyard/VYImKit.h"

// The app reaches the voice engine only through the kit, so that recording, playback and the speaker follow one
// owner.

namespace halyard {

bool VYImKit::startRecording(VoiceLevelBlock levelBlock) {
    return OstraVoiceMsgEngine::Instance().StartRecording(std::move(levelBlock));
}

// `duration` goes on as it came, so what it holds after a cancelled recording is decided by the
// engine, as is when there is no text to return.
std::optional<std::string> VYImKit::stopRecording_Duration(bool cancel, std::int32_t* duration) {
    return OstraVoiceMsgEngine::Instance().StopRecording_Duration(cancel, duration);
}

// The message id becomes the engine's tag for this playback. Both blocks are moved on, so the kit
// keeps no copy of them and cannot call them later.
bool VYImKit::startPlay_MessageID_progressBlock_StatusBlock(const std::string& fileName, std::uint64_t messageId,
                                                            VoiceProgressBlock progressBlock,
                                                            VoiceStatusBlock statusBlock) {
    return OstraVoiceMsgEngine::Instance().StartPlay_Tag_progressBlock_StatusBlock(
        fileName, messageId, std::move(progressBlock), std::move(statusBlock));
}

void VYImKit::stopPlay() { OstraVoiceMsgEngine::Instance().StopPlay(); }

// Called on the class and not on `Instance()`, unlike the other calls here.
void VYImKit::stopAll() { OstraVoiceMsgEngine::StopAll(); }

void VYImKit::setLoudSpeaker(bool on) { OstraVoiceMsgEngine::Instance().setLoudSpeaker(on); }

void VYImKit::setAutoBlackScreen_AutoChangeSpeaker(bool blackScreen, bool changeSpeaker) {
    OstraVoiceMsgEngine::Instance().setAutoBlackScreen_AutoChangeSpeaker(blackScreen, changeSpeaker);
}

void VYImKit::setForceDisableAutoLock(bool force) { OstraVoiceMsgEngine::Instance().setForceDisableAutoLock(force); }

void VYImKit::setAutoLoudSpeakerMode(bool mode) { OstraVoiceMsgEngine::Instance().setAutoLoudSpeakerMode(mode); }

}  // namespace halyard
