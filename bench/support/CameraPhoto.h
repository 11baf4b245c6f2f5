/*
 * Builds an opaque test image from three colour ramps, across, down and diagonal, with separate
 * seeded noise on each channel, so one build repeats the same image for the same size and seed.
 */
#pragma once

#include <cstdint>
#include <random>

#include "platform/img/Bitmap.h"

namespace lumesca::bench {

// Gradients under fine noise: roughly what a camera photo costs to code.
inline img::Bitmap cameraPhoto(int width, int height, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(0, 31);
    img::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // No sum overflows its byte: at most 199 + 31 = 230 for the first two channels and 99
            // + 80 + 31 = 210 for the third.
            bitmap.set(x, y,
                       {static_cast<std::uint8_t>(x * 200 / width + grain(random)),
                        static_cast<std::uint8_t>(y * 200 / height + grain(random)),
                        static_cast<std::uint8_t>((x + y) * 100 / (width + height) + 80 + grain(random)), 255});
        }
    }
    return bitmap;
}

}  // namespace lumesca::bench
