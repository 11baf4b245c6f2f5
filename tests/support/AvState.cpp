/*
 * Resets five shared audio objects through one helper, both when the scope object is built and
 * when it is destroyed, so a test neither inherits audio state nor leaves any behind.
 */
#include "support/AvState.h"

#include "platform/av/AudioOutput.h"
#include "platform/av/AudioSession.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ProximitySensor.h"

namespace lumesca::test {
namespace {

void resetDeviceAudio() {
    av::Microphone::shared().reset();
    av::MicrophonePermission::shared().reset();
    av::AudioSession::shared().reset();
    av::AudioOutput::shared().reset();
    av::ProximitySensor::shared().reset();
}

}  // namespace

ScopedAvState::ScopedAvState() {
    resetDeviceAudio();
}

ScopedAvState::~ScopedAvState() {
    resetDeviceAudio();
}

}  // namespace lumesca::test
