/*
 * Prepares the audio surroundings of the voice tests and makes their sound files. Setting up
 * resets the voice engine and application and grants the microphone on top of the base fixture;
 * tearing down undoes this before the base goes. Helpers feed generated speech to the microphone,
 * encode it through the kit's writer, or decode a file back to samples.
 */
#include "VoiceFixture.h"

#include <memory>

#include "halyard/OggOpusReader.h"
#include "halyard/OggOpusWriter.h"
#include "halyard/OstraVoiceMsgEngine.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/WavFileSource.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/Application.h"
#include "support/WavWriter.h"

namespace lumesca::test {

void VoiceFixture::SetUp() {
    HalyardFixture::SetUp();
    halyard::OstraVoiceMsgEngine::resetForTesting();
    ui::Application::shared().reset();
    av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
}

void VoiceFixture::TearDown() {
    halyard::OstraVoiceMsgEngine::resetForTesting();
    ui::Application::shared().reset();
    // Work queued by the resets runs while the base fixture is still up.
    runPending();
    HalyardFixture::TearDown();
}

void VoiceFixture::speakIntoMicrophone(std::size_t samples) {
    const auto wav = home() / "speech.wav";
    // A failed ASSERT leaves only this helper: the source stays unset and the calling test goes
    // on.
    ASSERT_TRUE(writeWavFile(wav, av::PcmFormat{16000, 1}, av::speechLikeSignal(samples, 16000)));
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
}

std::filesystem::path VoiceFixture::writeVoiceFile(const std::string& name, std::size_t samples) {
    const auto path = documents() / name;
    std::filesystem::create_directories(path.parent_path());
    const auto pcm = av::speechLikeSignal(samples, 16000);
    halyard::OggOpusWriter writer;
    EXPECT_EQ(writer.open(path), 1);
    for (std::size_t at = 0; at < pcm.size(); at += halyard::OggOpusWriter::kFrameSamples) {
        // The last frame may be short: it takes what is left of the samples.
        const std::size_t count = std::min<std::size_t>(halyard::OggOpusWriter::kFrameSamples, pcm.size() - at);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data() + at);
        EXPECT_EQ(writer.writeFrame(std::span(bytes, count * 2)), 1);
    }
    writer.close();
    return path;
}

std::filesystem::path VoiceFixture::documents() const {
    return os::Sandbox::documents();
}

os::Seconds captureBuffersSeconds(std::size_t count) {
    // For example, 3 buffers are 4803 / 16000 = 0.3001875 s.
    return static_cast<double>(count * 1601) / 16000.0;
}

std::vector<std::int16_t> decodeVoiceFile(const std::filesystem::path& path) {
    halyard::OggOpusReader reader;
    // A file that does not open gives an empty vector, so callers should check the size.
    if (reader.open(path) != 1) {
        return {};
    }
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(reader.total()));
    reader.read(std::span(reinterpret_cast<std::uint8_t*>(pcm.data()), pcm.size() * 2));
    return pcm;
}

}  // namespace lumesca::test
