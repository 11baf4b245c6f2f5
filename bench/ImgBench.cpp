// JPEG encoding and decoding through img against TurboJPEG called directly, on photo-sized pictures. Both
// sides do the same work, a new encoded file or a new bitmap per call; the raw side keeps its TurboJPEG
// handle across calls and never zero-fills, the best a direct caller can do.

#include <turbojpeg.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/img/DecodedImage.h"
#include "platform/img/JpegCodec.h"
#include "support/CameraPhoto.h"
#include "support/RatioReporter.h"

namespace {

// The same quality on two scales: img takes a fraction, TurboJPEG a whole number up to 100, and
// 0.8 × 100 = 80. Change both together, or the two encoders no longer do equal work.
constexpr double kQuality = 0.8;
constexpr int kTurboQuality = 80;

// A TurboJPEG handle is a plain void pointer, which the default deleter cannot delete, so
// unique_ptr needs this one to own it.
struct TurboHandleDestroyer {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboHandlePtr = std::unique_ptr<void, TurboHandleDestroyer>;

using lumesca::bench::cameraPhoto;

void encodeOurs(benchmark::State& state, const img::Bitmap& bitmap) {
    for (auto _ : state) {
        auto encoded = img::encodeJpeg(bitmap, kQuality);
        benchmark::DoNotOptimize(encoded);
    }
}

void encodeRaw(benchmark::State& state, const img::Bitmap& bitmap) {
    const TurboHandlePtr compressor{tjInitCompress()};
    // Null and zero make TurboJPEG allocate the buffer itself. It may also replace the buffer on a
    // later call, so pointer and size live outside the loop and carry over from one iteration to
    // the next.
    unsigned char* output = nullptr;
    unsigned long size = 0;
    for (auto _ : state) {
        // A pitch of 0 means rows packed without padding, width × 4 bytes each. RGBX has the
        // encoder ignore the fourth byte of each pixel.
        if (tjCompress2(compressor.get(), bitmap.pixels().data(), bitmap.width(), 0, bitmap.height(),
                        TJPF_RGBX, &output, &size, TJSAMP_420, kTurboQuality, 0) != 0) {
            // SkipWithError only marks the run as failed; the break is what leaves the loop.
            state.SkipWithError(tjGetErrorStr2(compressor.get()));
            break;
        }
        benchmark::DoNotOptimize(output);
    }
    // Sits after the loop so that the buffer is released after an error as well. TurboJPEG
    // allocated it, so its own tjFree must release it.
    tjFree(output);
}

void decodeOurs(benchmark::State& state, const std::vector<std::uint8_t>& jpeg) {
    for (auto _ : state) {
        auto decoded = img::decode(jpeg);
        benchmark::DoNotOptimize(decoded);
    }
}

void decodeRaw(benchmark::State& state, const std::vector<std::uint8_t>& jpeg) {
    const TurboHandlePtr decompressor{tjInitDecompress()};
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        int subsampling = 0;
        int colorspace = 0;
        // The header is read first because the pixel buffer cannot be sized without width and
        // height. Subsampling and colorspace are filled in only because the call requires them.
        if (tjDecompressHeader3(decompressor.get(), jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                                &colorspace) != 0) {
            state.SkipWithError(tjGetErrorStr2(decompressor.get()));
            break;
        }
        // The cast comes first so that the whole product is computed in size_t: 3024 × 4032 × 4 is
        // 48,771,072 bytes.
        const auto pixels =
            std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(width) * height * 4);
        if (tjDecompress2(decompressor.get(), jpeg.data(), jpeg.size(), pixels.get(), width, 0, height,
                          TJPF_RGBA, 0) != 0) {
            state.SkipWithError(tjGetErrorStr2(decompressor.get()));
            break;
        }
        benchmark::DoNotOptimize(pixels.get());
    }
}

// The picture is made and encoded once here, outside any timed loop. Both decoders read the same
// bytes, written by img's encoder, so neither gets an easier file.
void registerFor(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Shared by the registered lambdas, which outlive this function.
    const auto bitmap = std::make_shared<const img::Bitmap>(cameraPhoto(width, height));
    const auto jpeg =
        std::make_shared<const std::vector<std::uint8_t>>(img::encodeJpeg(*bitmap, kQuality).value());
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark(("JpegEncode/" + size + "/ours").c_str(), [bitmap](benchmark::State& state) {
        encodeOurs(state, *bitmap);
    })->Unit(unit);
    benchmark::RegisterBenchmark(("JpegEncode/" + size + "/raw").c_str(), [bitmap](benchmark::State& state) {
        encodeRaw(state, *bitmap);
    })->Unit(unit);
    benchmark::RegisterBenchmark(("JpegDecode/" + size + "/ours").c_str(), [jpeg](benchmark::State& state) {
        decodeOurs(state, *jpeg);
    })->Unit(unit);
    benchmark::RegisterBenchmark(("JpegDecode/" + size + "/raw").c_str(), [jpeg](benchmark::State& state) {
        decodeRaw(state, *jpeg);
    })->Unit(unit);
}

}  // namespace

int main(int argc, char** argv) {
    registerFor(640, 480);
    registerFor(3024, 4032);  // a 12-megapixel phone photo
    return lumesca::bench::runWithRatios(argc, argv);
}
