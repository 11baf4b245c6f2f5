/*
 * Loads the files named on the command line into the shared photo library and microphone that the
 * app reads from. Both functions report failure through `error` and a false result, and change the
 * shared device only once their own checks have passed.
 */
#include "HeadlessDevices.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/av/Microphone.h"
#include "platform/av/SpeechLikeSource.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/Bitmap.h"
#include "platform/img/DecodedImage.h"
#include "platform/img/JpegCodec.h"
#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Image.h"

namespace lumesca::app {
namespace {

constexpr const char* kHeadlessSpeech = "speech";

// Why bytes that did not decode cannot go into the album: a picture larger than a bitmap may be is named
// with its size, since it is a JPEG or PNG all the same.
std::string albumRefusal(std::span<const std::uint8_t> bytes) {
    // Only the header's dimensions are read here. They stay unset when the bytes are neither
    // format, which leads to the general wording at the end.
    std::optional<std::pair<std::int64_t, std::int64_t>> declared;
    if (const auto jpeg = img::jpegDimensions(bytes)) {
        declared.emplace(jpeg->width, jpeg->height);
    } else if (const auto png = img::pngDimensions(bytes)) {
        declared.emplace(png->width, png->height);
    }
    if (declared && !img::Bitmap::isValidSize(declared->first, declared->second)) {
        return fmt::format("its {} x {} pixels are more than the {} a picture may have", declared->first,
                           declared->second, img::kMaxPixels);
    }
    return "not a JPEG or PNG picture";
}

}  // namespace

bool fillAlbum(const std::vector<std::filesystem::path>& pictures, std::string& error) {
    // Collected here and handed over in one go after the loop, so a bad third picture does not
    // leave the first two in the library.
    std::vector<sdk::Asset> assets;
    for (const auto& picture : pictures) {
        const auto bytes = os::readFile(picture);
        // The decoders take unsigned bytes, so the file's characters are viewed as such without a
        // copy; the span is valid only while `bytes` lives. An unreadable file gets an empty span
        // and is never decoded.
        const auto data = bytes
                              ? std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size())
                              : std::span<const std::uint8_t>();
        auto decoded = bytes ? img::decode(data) : std::nullopt;
        if (!decoded) {
            error = fmt::format("cannot put {} into the album: {}", picture.string(),
                                bytes ? albumRefusal(data) : "cannot read it");
            return false;
        }
        // Only the bitmap is moved out of `decoded`; its orientation is a separate member and is
        // still read below.
        auto bitmap = std::make_shared<const img::Bitmap>(std::move(decoded->bitmap));
        assets.push_back({sdk::AssetKind::Photo, ui::Image::withBitmap(std::move(bitmap), 1.0, decoded->orientation),
                          "assets-library://" + picture.filename().string()});
    }
    sdk::PhotoLibrary::shared().setAssets(std::move(assets));
    return true;
}

bool chooseMicrophone(const std::string& heard, std::string& error) {
    // The word is tested before the disk, so a file that is itself called speech has to be given
    // as ./speech.
    if (heard == kHeadlessSpeech) {
        av::Microphone::shared().setSource(std::make_shared<av::SpeechLikeSource>());
        return true;
    }
    std::error_code failure;
    // The error_code overload returns false where the other would throw. A folder is refused as
    // well; the WAV contents are not looked at here.
    if (!std::filesystem::is_regular_file(heard, failure)) {
        error = fmt::format("the microphone cannot hear {}: no such file", heard);
        return false;
    }
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(heard));
    return true;
}

}  // namespace lumesca::app
