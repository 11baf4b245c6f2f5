#include "HeadlessDevices.h"

#include <memory>
#include <span>
#include <system_error>

#include <fmt/format.h>

#include "platform/av/Microphone.h"
#include "platform/av/SpeechLikeSource.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/DecodedImage.h"
#include "platform/os/Files.h"
#include "platform/sdk/PhotoLibrary.h"
#include "platform/ui/Image.h"

namespace lumesca::app {
namespace {

constexpr const char* kHeadlessSpeech = "speech";

}  // namespace

bool fillAlbum(const std::vector<std::filesystem::path>& pictures, std::string& error) {
    std::vector<sdk::Asset> assets;
    for (const auto& picture : pictures) {
        const auto bytes = os::readFile(picture);
        auto decoded = bytes ? img::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                                     bytes->size()))
                             : std::nullopt;
        if (!decoded) {
            error = fmt::format("cannot put {} into the album: {}", picture.string(),
                                bytes ? "not a JPEG or PNG picture" : "cannot read it");
            return false;
        }
        auto bitmap = std::make_shared<const img::Bitmap>(std::move(decoded->bitmap));
        assets.push_back({sdk::AssetKind::Photo, ui::Image::withBitmap(std::move(bitmap), 1.0, decoded->orientation),
                          "assets-library://" + picture.filename().string()});
    }
    sdk::PhotoLibrary::shared().setAssets(std::move(assets));
    return true;
}

bool chooseMicrophone(const std::string& heard, std::string& error) {
    if (heard == kHeadlessSpeech) {
        av::Microphone::shared().setSource(std::make_shared<av::SpeechLikeSource>());
        return true;
    }
    std::error_code failure;
    if (!std::filesystem::is_regular_file(heard, failure)) {
        error = fmt::format("the microphone cannot hear {}: no such file", heard);
        return false;
    }
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(heard));
    return true;
}

}  // namespace lumesca::app
