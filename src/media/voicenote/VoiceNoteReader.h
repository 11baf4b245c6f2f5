#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <ogg/ogg.h>

namespace lumesca {

// Reads one voice-note file (Speex in Ogg): takes its pages apart and decodes the audio packets, in file
// order, into 16-bit mono PCM at 8000 Hz. Files come from strangers (downloads), so every length is bounded:
// the file size, each packet (the decoder's 200-byte work buffer), the decoded duration; and only a header
// page with the "Speex   " magic, narrow band, 8000 Hz and one channel opens the stream. One decoder serves the
// whole stream, so the sound runs on across page boundaries.
//
// The Decapsulator plays what this reads. Threads: decoding runs on whichever thread calls
// convertOggToPCMWithData; stop may come from any thread and ends decoding at its next step.
class VoiceNoteReader {
  public:
    // Receives each decoded frame's 320 bytes, on the decoding thread.
    using PcmHandler = std::function<void(std::span<const std::uint8_t> pcm)>;

    struct DecodingSummary {
        std::size_t pcmBytes = 0;
        // Decoding ended at damage (a refused chunk, a foreign page, an oversized or undecodable packet, too
        // much sound) rather than at the end of the file or a stop.
        bool damaged = false;
    };

    explicit VoiceNoteReader(std::filesystem::path fileName);

    const std::filesystem::path& fileName() const { return mFileName_; }
    void setPcmHandler(PcmHandler handler) { pcmHandler_ = std::move(handler); }

    // The whole file, or nothing when it is missing, unreadable or larger than the size cap.
    std::optional<std::vector<std::uint8_t>> readFile() const;
    DecodingSummary convertOggToPCMWithData(std::span<const std::uint8_t> data);
    void stop() { stopRequested_ = true; }

    // Whether the page is the header page of a playable stream; if so, the stream state takes its serial
    // number.
    static bool readOggHeaderToStreamState_fromOggPage(ogg_stream_state& streamState, ogg_page& page);

  private:
    void packetDecoded_size(std::span<const std::uint8_t> pcm);
    static void error(const std::string& text);

    std::filesystem::path mFileName_;
    std::atomic<bool> stopRequested_{false};
    PcmHandler pcmHandler_;
};

}  // namespace lumesca
