/*
 * Exchanges voice notes with the Speex command-line tools in both directions: a file written here
 * is decoded by speexdec, and one made by speexenc goes through VoiceNoteReader. Each tool runs as
 * a child process and must exit with 0 before its output is looked at.
 */
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "media/voicenote/VoiceNoteReader.h"
#include "platform/av/SpeechLikeSignal.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/OggTestFiles.h"
#include "support/ScratchDirectory.h"
#include "support/VoiceNoteWriting.h"

namespace lumesca {
namespace {

// The longest a tool may take before the test gives up on it.
constexpr double kToolCap = 60.0;

class VoiceNoteInteropTest : public ::testing::Test {
  protected:
    test::ScratchDirectory scratch_{"lumesca-voice-interop"};
};

TEST_F(VoiceNoteInteropTest, SpeexdecDecodesOurFileToEveryFrame) {
    const auto note = scratch_ / "note";
    const auto raw = scratch_ / "note.raw";
    ASSERT_TRUE(test::writeVoiceNote(note, av::speechLikeSignal(3000 * 160)));
    const auto decoder = test::ChildProcess::start(LUMESCA_SPEEXDEC, {note.string(), raw.string()});
    ASSERT_NE(decoder, nullptr);
    ASSERT_EQ(decoder->wait(kToolCap), 0) << test::childExitReport(*decoder);
    // Each frame decodes to 160 samples of 2 bytes, so 3000 frames make 960000 bytes. The raw
    // output has no header to allow for.
    EXPECT_EQ(std::filesystem::file_size(raw), 3000u * 320u);
}

TEST_F(VoiceNoteInteropTest, SpeexencFilePlaysThroughOurReader) {
    const auto wav = scratch_ / "speech.wav";
    const auto note = scratch_ / "speech.spx";
    constexpr std::size_t kSamples = 8000 * 3;
    test::writeWav(wav, av::speechLikeSignal(kSamples));
    const auto encoder = test::ChildProcess::start(LUMESCA_SPEEXENC, {wav.string(), note.string()});
    ASSERT_NE(encoder, nullptr);
    ASSERT_EQ(encoder->wait(kToolCap), 0) << test::childExitReport(*encoder);

    VoiceNoteReader reader(note);
    const auto file = reader.readFile();
    ASSERT_TRUE(file.has_value());
    std::size_t pcmBytes = 0;
    // Set before the conversion, which hands over the sound through this handler.
    reader.setPcmHandler([&](std::span<const std::uint8_t> pcm) { pcmBytes += pcm.size(); });
    const auto summary = reader.convertOggToPCMWithData(*file);
    EXPECT_FALSE(summary.damaged);
    // speexenc codes whole frames and adds its look-ahead: at most one frame beyond the sound.
    EXPECT_GE(pcmBytes, kSamples * 2);
    EXPECT_LE(pcmBytes, kSamples * 2 + 2 * 320);
}

}  // namespace
}  // namespace lumesca
