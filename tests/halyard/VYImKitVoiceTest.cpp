/*
 * Drives the chat kit's voice calls and checks their effect on the shared voice engine. The
 * fixture supplies five seconds of speech and a fresh kit. One test records, then plays the file
 * it got back, so each step depends on the one before. The other checks that settings made on the
 * kit arrive in the engine.
 */
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "VoiceFixture.h"
#include "halyard/OstraVoiceMsgEngine.h"
#include "halyard/TGSession.h"
#include "halyard/VYImKit.h"

namespace lumesca {
namespace {

using halyard::OstraVoiceMsgEngine;

class VYImKitVoiceTest : public test::VoiceFixture {
  protected:
    void SetUp() override {
        VoiceFixture::SetUp();
        speakIntoMicrophone(16000 * 5);
        kit = halyard::VYImKit::init(halyard::TGSession::make());
    }

    void TearDown() override {
        // The kit is released before the base fixture resets the engine it worked on.
        kit.reset();
        VoiceFixture::TearDown();
    }

    std::shared_ptr<halyard::VYImKit> kit;
};

TEST_F(VYImKitVoiceTest, TheKitRecordsAndPlaysThroughTheEngineWithTheMessageIdAsTag) {
    EXPECT_TRUE(OstraVoiceMsgEngine::Instance().autoLoudSpeakerMode()) << "the kit turns the automatic speaker on";

    ASSERT_TRUE(kit->startRecording({}));
    advance(1.5);
    std::int32_t duration = -1;
    const std::optional<std::string> recorded = kit->stopRecording_Duration(false, &duration);
    ASSERT_TRUE(recorded.has_value());
    // The duration comes in whole seconds with the fraction dropped: 1.5 s reads as 1.
    EXPECT_EQ(duration, 1);

    ASSERT_TRUE(kit->startPlay_MessageID_progressBlock_StatusBlock(*recorded, 77, {}, {}));
    EXPECT_EQ(OstraVoiceMsgEngine::Instance().tag(), 77u);
    EXPECT_TRUE(OstraVoiceMsgEngine::Instance().isPlaying());
    EXPECT_FALSE(kit->startPlay_MessageID_progressBlock_StatusBlock(*recorded, 77, {}, {}))
        << "starting the message that plays stops it";
    EXPECT_FALSE(OstraVoiceMsgEngine::Instance().isPlaying());

    // Id 78 after the toggle on 77 gives stopPlay() a message that is really playing.
    ASSERT_TRUE(kit->startPlay_MessageID_progressBlock_StatusBlock(*recorded, 78, {}, {}));
    kit->stopPlay();
    EXPECT_FALSE(OstraVoiceMsgEngine::Instance().isPlaying());

    ASSERT_TRUE(kit->startRecording({}));
    advance(0.5);
    EXPECT_FALSE(kit->stopRecording_Duration(true).has_value()) << "a cancelled recording leaves no file";
}

TEST_F(VYImKitVoiceTest, SettingsReachTheEngine) {
    kit->setForceDisableAutoLock(true);
    EXPECT_TRUE(OstraVoiceMsgEngine::Instance().forceDisableAutoLock());
    kit->setAutoLoudSpeakerMode(false);
    EXPECT_FALSE(OstraVoiceMsgEngine::Instance().autoLoudSpeakerMode());
}

}  // namespace
}  // namespace lumesca
