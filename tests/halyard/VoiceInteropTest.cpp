/*
 * Checks the voice files against the reference Opus command line tools, in both directions.
 * Recordings made here go through opusinfo and opusdec, and files made by opusenc go through the
 * kit's reader and player. Each tool runs as a child process whose output and exit code are
 * checked.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VoiceFixture.h"
#include "halyard/OggOpusReader.h"
#include "halyard/VYAQPlayer.h"
#include "halyard/VYAQRecorder.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/PcmFormat.h"
#include "platform/av/SpeechLikeSignal.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/WavWriter.h"

namespace lumesca {
namespace {

// Applied separately to reading the output and to waiting for the exit.
constexpr double kToolCap = 60.0;

class VoiceInteropTest : public test::VoiceFixture {
  protected:
    // Runs a tool to its end; its standard output.
    std::string run(const char* program, const std::vector<std::string>& arguments, int exitCode = 0) {
        const auto tool = test::ChildProcess::start(program, arguments);
        // A function that returns a value cannot use ASSERT, hence the EXPECT followed by an
        // explicit return.
        EXPECT_NE(tool, nullptr);
        if (!tool) {
            return {};
        }
        // The output is drained before waiting, as a child blocked on a full pipe would never
        // exit.
        tool->readToEnd(kToolCap);
        EXPECT_EQ(tool->wait(kToolCap), exitCode) << program << "\n" << test::childExitReport(*tool);
        return tool->output();
    }
};

TEST_F(VoiceInteropTest, RecordedFilesDecodeWithOpusdecAndPassOpusinfo) {
    speakIntoMicrophone(16000 * 10);
    struct Case {
        os::Seconds length;
        bool endsOnAFrame;
    };
    // Recordings ending mid-frame carry an end-of-stream page. One that ends exactly on a frame boundary
    // has none: the format's live-stream ending, the one thing opusinfo remarks on.
    const Case cases[] = {{2.0, false}, {0.35, false}, {test::captureBuffersSeconds(3) + 1598.0 / 16000.0, true}};
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(index);
        const auto path = home() / ("recorded" + std::to_string(index) + ".opus");
        halyard::VYAQRecorder recorder;
        recorder.start(path);
        advance(cases[index].length);
        recorder.stop();

        // The remark about the missing end-of-stream mark also turns opusinfo's exit code into 1.
        const auto info = run(LUMESCA_OPUSINFO, {path.string()}, cases[index].endsOnAFrame ? 1 : 0);
        std::string warnings;
        // Collects each warning up to the end of its line. Comparing the whole collection makes an
        // unexpected second warning fail too.
        for (std::size_t at = info.find("WARNING"); at != std::string::npos; at = info.find("WARNING", at + 1)) {
            warnings += info.substr(at, info.find('\n', at) - at) + "\n";
        }
        EXPECT_EQ(warnings, cases[index].endsOnAFrame ? "WARNING: EOS not set on stream 1 (normal for live streams)\n" : "")
            << info;
        EXPECT_NE(info.find("Opus stream 1"), std::string::npos) << info;

        const auto raw = home() / "decoded.raw";
        // Decoding at 48 kHz gives the same unit as our reader, so sample counts can be compared
        // directly.
        run(LUMESCA_OPUSDEC, {"--rate", "48000", path.string(), raw.string()});
        // opusdec trims the pre-skip and ends at the last granule position: exactly the audio we kept.
        const auto samples = test::decodeVoiceFile(path).size();
        EXPECT_GT(samples, 0u);
        // Two bytes per 16-bit mono sample.
        EXPECT_EQ(std::filesystem::file_size(raw), samples * 2);
    }
}

TEST_F(VoiceInteropTest, OpusencFilesPlayThroughOurPlayer) {
    struct Case {
        int channels;
        double rate;
    };
    // Mono at our rate, and a stereo file at another rate, mixed down.
    for (const Case testCase : {Case{1, 16000.0}, Case{2, 44100.0}}) {
        SCOPED_TRACE(testCase.channels);
        // Clears the sound of the previous case, since the bytes played are counted below.
        av::AudioOutput::shared().reset();
        const auto wav = home() / "speech.wav";
        const auto seconds = 1.5;
        const auto frames = static_cast<std::size_t>(seconds * testCase.rate);
        const auto mono = av::speechLikeSignal(frames, testCase.rate);
        std::vector<std::int16_t> interleaved;
        for (const auto sample : mono) {
            // Repeats the mono sample once per channel: for stereo, a, b becomes a, a, b, b.
            interleaved.insert(interleaved.end(), static_cast<std::size_t>(testCase.channels), sample);
        }
        ASSERT_TRUE(test::writeWavFile(wav, av::PcmFormat{testCase.rate, testCase.channels}, interleaved));
        const auto opus = documents() / "theirs.opus";
        run(LUMESCA_OPUSENC, {"--quiet", wav.string(), opus.string()});

        halyard::OggOpusReader reader;
        ASSERT_EQ(reader.open(opus), 1);
        // 1.5 s at 48 kHz, whatever the input rate was: 24000 frames at 16 kHz and 66150 at 44.1
        // kHz both end as 72000.
        EXPECT_EQ(reader.total(), 72000);
        reader.close();

        halyard::VYAQPlayer player;
        player.start(opus);
        ASSERT_TRUE(player.isRunning());
        // The extra second leaves time for the queued buffers to run out.
        advance(seconds + 1.0);
        const auto played = av::AudioOutput::shared().bytesPlayed();
        // One 16-bit channel: a stereo file that was not mixed down would give twice as many
        // bytes.
        EXPECT_EQ(played.size(), 72000u * 2);
        player.stop();
    }
}

}  // namespace
}  // namespace lumesca
