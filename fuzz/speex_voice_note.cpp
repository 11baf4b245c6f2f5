// Any bytes as a voice-note file: downloaded voice notes come from strangers, and the reader takes their
// pages and packets apart before the decoder sees them.
#include <cstddef>
#include <cstdint>
#include <span>

#include <spdlog/spdlog.h>

#include "media/voicenote/VoiceNoteReader.h"
#include "support/FuzzEntry.h"

LUMESCA_FUZZ_ENTRY(speex_voice_note)(const std::uint8_t* data, std::size_t size) {
    // The reader logs every damaged file; millions of runs need no log.
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    lumesca::VoiceNoteReader reader("fuzz input");
    std::size_t decodedBytes = 0;
    reader.setPcmHandler([&decodedBytes](std::span<const std::uint8_t> pcm) { decodedBytes += pcm.size(); });
    const auto summary = reader.convertOggToPCMWithData({data, size});
    // What the reader reports must be what it handed over.
    if (summary.pcmBytes != decodedBytes) {
        __builtin_trap();
    }
    return 0;
}
