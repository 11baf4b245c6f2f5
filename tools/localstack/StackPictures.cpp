#include "StackPictures.h"

#include <array>
#include <cstdint>

#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"

namespace lumesca::localstack {
namespace {

using test::ServerReply;

constexpr std::string_view kStackPicturesFolder = "/art/";
constexpr int kStackPictureSide = 240;

// Soft colours that read well behind white text and beside the app's own.
constexpr std::array<std::array<std::uint8_t, 3>, 6> kStackPicturePalette{{
    {0x4a, 0x90, 0xe2},
    {0x50, 0xb8, 0x7a},
    {0xf5, 0xa6, 0x23},
    {0xe0, 0x6c, 0x75},
    {0x9b, 0x7e, 0xdb},
    {0x3b, 0xb3, 0xc3},
}};

std::uint8_t stackPictureLighter(std::uint8_t channel) {
    return static_cast<std::uint8_t>(channel + (255 - channel) / 2);
}

ServerReply stackPictureServe(const StackRequest& request) {
    const std::string& path = request.call.request.path;
    if (!path.ends_with(".png")) {
        return ServerReply::httpError(404);
    }
    const std::string png = stackPicturePng(path.substr(kStackPicturesFolder.size()));
    return png.empty() ? ServerReply::httpError(500) : ServerReply::rawText(png, "image/png");
}

}  // namespace

std::string stackPicturePng(std::string_view name) {
    std::size_t sum = 0;
    for (const char c : name) {
        sum += static_cast<unsigned char>(c);
    }
    const auto& colour = kStackPicturePalette[sum % kStackPicturePalette.size()];
    img::Bitmap bitmap(kStackPictureSide, kStackPictureSide);
    const int centre = kStackPictureSide / 2;
    const int radius = kStackPictureSide / 3;
    for (int y = 0; y < kStackPictureSide; ++y) {
        for (int x = 0; x < kStackPictureSide; ++x) {
            const bool inDisc = (x - centre) * (x - centre) + (y - centre) * (y - centre) <= radius * radius;
            const auto channel = [&](std::size_t index) {
                return inDisc ? stackPictureLighter(colour[index]) : colour[index];
            };
            bitmap.set(x, y, img::Pixel{channel(0), channel(1), channel(2), 255});
        }
    }
    const auto bytes = img::encodePng(bitmap);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<StackRow> stackPictureRows() {
    return {{.name = kStackPicturesFolder,
             .host = StackHost::FileHost,
             .reply = stackPictureServe,
             .session = StackRow::Session::None,
             .match = StackRow::Match::Prefix}};
}

}  // namespace lumesca::localstack
