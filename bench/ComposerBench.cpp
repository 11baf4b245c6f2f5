// The composer's photo work against TurboJPEG called directly, on 12-megapixel phone photos: preparing 8
// photos for upload (a full-quality encoding for its size, then the encoding at the derived quality) and
// taking 8 picked photos in (an encoding at 0.5 decoded again). The raw side keeps its TurboJPEG handles
// across calls and never zero-fills, the best a direct caller can do. One picture stands for all eight, so
// the run does not hold eight 48 MB bitmaps at once; the work per photo is the same.

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "homework/HomeworkViewController.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Image.h"
#include "support/CameraPhoto.h"
#include "support/RatioReporter.h"

namespace {

constexpr int kPhotos = 8;
constexpr int kPickedTurboQuality = 50;

struct ComposerBenchHandleDestroyer {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using ComposerBenchHandle = std::unique_ptr<void, ComposerBenchHandleDestroyer>;

ui::ImagePtr cameraPhotoImage(int width, int height) {
    return ui::Image::withBitmap(
        std::make_shared<const img::Bitmap>(lumesca::bench::cameraPhoto(width, height, 11)));
}

// The composer's quality rule, written out for the raw side.
int rawUploadQuality(unsigned long fullSize) {
    const double quality =
        std::min(1.0, lumesca::HomeworkViewController::kUploadSizeTarget / static_cast<double>(fullSize));
    return quality >= 1.0 ? 100 : std::max(1, static_cast<int>(std::lround(quality * 100.0)));
}

bool rawEncode(void* compressor, const img::Bitmap& bitmap, int quality, unsigned char** output,
               unsigned long* size) {
    return tjCompress2(compressor, bitmap.pixels().data(), bitmap.width(),
                       static_cast<int>(bitmap.rowBytes()), bitmap.height(), TJPF_RGBX, output, size,
                       TJSAMP_420, quality, 0) == 0;
}

void prepareUploadsOurs(benchmark::State& state, const ui::ImagePtr& photo) {
    for (auto _ : state) {
        for (int index = 0; index < kPhotos; ++index) {
            auto jpeg = lumesca::HomeworkViewController::uploadJpegOf(photo);
            benchmark::DoNotOptimize(jpeg);
        }
    }
}

void prepareUploadsRaw(benchmark::State& state, const ui::ImagePtr& photo) {
    const ComposerBenchHandle compressor{tjInitCompress()};
    const img::Bitmap& bitmap = *photo->bitmap();
    unsigned char* output = nullptr;
    unsigned long size = 0;
    for (auto _ : state) {
        for (int index = 0; index < kPhotos; ++index) {
            if (!rawEncode(compressor.get(), bitmap, 100, &output, &size) ||
                !rawEncode(compressor.get(), bitmap, rawUploadQuality(size), &output, &size)) {
                state.SkipWithError(tjGetErrorStr2(compressor.get()));
                break;
            }
            benchmark::DoNotOptimize(output);
        }
    }
    tjFree(output);
}

void addPickedOurs(benchmark::State& state, const ui::ImagePtr& photo) {
    for (auto _ : state) {
        for (int index = 0; index < kPhotos; ++index) {
            auto kept = lumesca::HomeworkViewController::keptPhotoOf(photo);
            benchmark::DoNotOptimize(kept);
        }
    }
}

void addPickedRaw(benchmark::State& state, const ui::ImagePtr& photo) {
    const ComposerBenchHandle compressor{tjInitCompress()};
    const ComposerBenchHandle decompressor{tjInitDecompress()};
    const img::Bitmap& bitmap = *photo->bitmap();
    unsigned char* output = nullptr;
    unsigned long size = 0;
    for (auto _ : state) {
        for (int index = 0; index < kPhotos; ++index) {
            if (!rawEncode(compressor.get(), bitmap, kPickedTurboQuality, &output, &size)) {
                state.SkipWithError(tjGetErrorStr2(compressor.get()));
                break;
            }
            const auto pixels = std::make_unique_for_overwrite<unsigned char[]>(
                static_cast<std::size_t>(bitmap.width()) * bitmap.height() * 4);
            if (tjDecompress2(decompressor.get(), output, size, pixels.get(), bitmap.width(), 0,
                              bitmap.height(), TJPF_RGBA, 0) != 0) {
                state.SkipWithError(tjGetErrorStr2(decompressor.get()));
                break;
            }
            benchmark::DoNotOptimize(pixels.get());
        }
    }
    tjFree(output);
}

}  // namespace

int main(int argc, char** argv) {
    const auto photo = cameraPhotoImage(3024, 4032);
    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("PrepareEightUploads/ours", [photo](benchmark::State& state) {
        prepareUploadsOurs(state, photo);
    })->Unit(unit);
    benchmark::RegisterBenchmark("PrepareEightUploads/raw", [photo](benchmark::State& state) {
        prepareUploadsRaw(state, photo);
    })->Unit(unit);
    benchmark::RegisterBenchmark("AddEightPicked/ours", [photo](benchmark::State& state) {
        addPickedOurs(state, photo);
    })->Unit(unit);
    benchmark::RegisterBenchmark("AddEightPicked/raw", [photo](benchmark::State& state) {
        addPickedRaw(state, photo);
    })->Unit(unit);
    return lumesca::bench::runWithRatios(argc, argv);
}
