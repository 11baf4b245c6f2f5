#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace av {

// Deterministic mono PCM (8000 Hz unless `rate` says otherwise) that codes like speech: a gliding voiced pitch with three formant-like
// partials, shaped into syllables of about 200 ms with short pauses, under a little noise. Tests,
// benchmarks and the microphone of a scripted run (SpeechLikeSource) share it so their sound is the same.
inline std::vector<std::int16_t> speechLikeSignal(std::size_t samples, double rate = 8000.0) {
    std::vector<std::int16_t> pcm(samples);
    std::uint32_t noise = 12345;
    double phase = 0;
    for (std::size_t index = 0; index < samples; ++index) {
        const double time = static_cast<double>(index) / rate;
        const double pitch = 140.0 + 30.0 * std::sin(2 * std::numbers::pi * 0.7 * time);
        phase += 2 * std::numbers::pi * pitch / rate;
        const double syllable = std::fmod(time, 0.25);
        const double envelope = syllable < 0.2 ? std::sin(std::numbers::pi * syllable / 0.2) : 0.0;
        const double voiced = 0.6 * std::sin(phase) + 0.25 * std::sin(3.7 * phase) + 0.15 * std::sin(8.3 * phase);
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (static_cast<double>(noise >> 16) / 65536.0 - 0.5) * 0.05;
        pcm[index] = static_cast<std::int16_t>(std::lround(9000.0 * (envelope * voiced + hiss)));
    }
    return pcm;
}

}  // namespace av
