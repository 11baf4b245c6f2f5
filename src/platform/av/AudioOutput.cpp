/*
 * Keeps a log of played sound in one process-wide object: playback queues add to it and readers
 * get copies. Each piece is filed under the session's output port at the moment of the call, and a
 * piece that continues the last one is merged into it. One mutex covers the log and the start
 * status kept beside it.
 */
#include "platform/av/AudioOutput.h"

#include "platform/av/AudioSession.h"

namespace av {

AudioOutput& AudioOutput::shared() {
    static AudioOutput instance;
    return instance;
}

void AudioOutput::play(std::span<const std::uint8_t> bytes, const PcmFormat& format, float volume, os::Seconds start,
                       os::Seconds end) {
    if (bytes.empty()) {
        return;
    }
    // Read before taking mutex_, so the session's lock and this one are never held together here.
    std::string port = AudioSession::shared().currentRoute().output;
    std::lock_guard lock(mutex_);
    if (!played_.empty()) {
        auto& last = played_.back();
        // Only the last entry can grow, and its end must equal the new start exactly: 0 to 1 s and
        // then 1 to 2 s become one entry, while a gap or a changed volume starts a new one.
        if (last.port == port && last.format == format && last.volume == volume && last.end == start) {
            last.bytes.insert(last.bytes.end(), bytes.begin(), bytes.end());
            last.end = end;
            return;
        }
    }
    played_.push_back({std::move(port), format, volume, {bytes.begin(), bytes.end()}, start, end});
}

AudioStatus AudioOutput::startStatus() const {
    std::lock_guard lock(mutex_);
    return startStatus_;
}

std::vector<PlayedSound> AudioOutput::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<std::uint8_t> AudioOutput::bytesPlayed(std::string_view port) const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> bytes;
    for (const auto& sound : played_) {
        if (sound.port == port) {
            bytes.insert(bytes.end(), sound.bytes.begin(), sound.bytes.end());
        }
    }
    return bytes;
}

std::vector<std::uint8_t> AudioOutput::bytesPlayed() const {
    std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> bytes;
    for (const auto& sound : played_) {
        bytes.insert(bytes.end(), sound.bytes.begin(), sound.bytes.end());
    }
    return bytes;
}

void AudioOutput::setStartStatus(AudioStatus status) {
    std::lock_guard lock(mutex_);
    startStatus_ = status;
}

void AudioOutput::reset() {
    std::lock_guard lock(mutex_);
    played_.clear();
    startStatus_ = AudioStatus::Ok;
}

}  // namespace av
