/*
 * Draws the PNG pictures that replies refer to, on request and from the name alone, so no image
 * files are stored. Both rows match a path prefix and hand over to stackPictureServe, which cuts
 * the folder off the path and passes the rest to stackPicturePng. There the bytes of the name pick
 * a palette colour and its ending may pick the size. Nothing is kept between requests, so equal
 * names give equal pictures.
 */
#include "StackPictures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"

namespace lumesca::localstack {
namespace {

using test::ServerReply;

constexpr std::string_view kStackPicturesFolder = "/art/";
constexpr std::string_view kStackPicturesSharedFolder = "/Tarnwell_share/art/";
constexpr int kStackPictureSide = 240;
// A size a name asks for is kept within these, so a stranger's address cannot make the stack draw a huge
// picture.
constexpr int kStackPictureSmallestSide = 8;
// Both bounds are themselves allowed: 8 and 1600 pass, 7 and 1601 do not.
constexpr int kStackPictureLargestSide = 1600;

// Soft colours that read well behind white text and beside the app's own.
constexpr std::array<std::array<std::uint8_t, 3>, 6> kStackPicturePalette{{
    {0x4a, 0x90, 0xe2},
    {0x50, 0xb8, 0x7a},
    {0xf5, 0xa6, 0x23},
    {0xe0, 0x6c, 0x75},
    {0x9b, 0x7e, 0xdb},
    {0x3b, 0xb3, 0xc3},
}};

struct StackPictureSize {
    int width = kStackPictureSide;
    int height = kStackPictureSide;
};

// Moves a channel half of the way to 255, rounded down, so it cannot overflow a byte: 0x4a is 74,
// and 74 + 181 / 2 gives 164.
std::uint8_t stackPictureLighter(std::uint8_t channel) {
    return static_cast<std::uint8_t>(channel + (255 - channel) / 2);
}

std::optional<int> stackPictureSide(std::string_view digits) {
    int side = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), side);
    // The whole text must be a number: from_chars stops at the first character that does not fit,
    // so "330b" fails on `end`, while an empty or overflowing text fails on `error`.
    if (error != std::errc() || end != digits.data() + digits.size() || side < kStackPictureSmallestSide ||
        side > kStackPictureLargestSide) {
        return std::nullopt;
    }
    return side;
}

// "<anything>_<width>x<height>[.png]" gives its size; any other name the square.
StackPictureSize stackPictureSizeOf(std::string_view name) {
    if (name.ends_with(".png")) {
        name.remove_suffix(4);
    }
    // The last underscore counts, so a name may hold others before it. "ad-12_750x330" leaves
    // "750x330", which the 'x' splits into 750 and 330.
    const auto underscore = name.rfind('_');
    if (underscore == std::string_view::npos) {
        return {};
    }
    const std::string_view size = name.substr(underscore + 1);
    const auto cross = size.find('x');
    if (cross == std::string_view::npos) {
        return {};
    }
    const auto width = stackPictureSide(size.substr(0, cross));
    const auto height = stackPictureSide(size.substr(cross + 1));
    // One bad side drops both: "a_2000x100" becomes the 240 by 240 square, not a picture 100 high.
    if (!width || !height) {
        return {};
    }
    return {*width, *height};
}

// Relies on the path starting with `folder`, which the rows' prefix match ensures. The ".png"
// stays in the name passed on, so it counts towards the colour.
ServerReply stackPictureServe(const StackRequest& request, std::string_view folder) {
    const std::string& path = request.call.request.path;
    if (!path.ends_with(".png")) {
        return ServerReply::httpError(404);
    }
    const std::string png = stackPicturePng(path.substr(folder.size()));
    return png.empty() ? ServerReply::httpError(500) : ServerReply::rawText(png, "image/png");
}

}  // namespace

std::string stackPicturePng(std::string_view name) {
    // The bytes are summed as unsigned, since a plain char may be negative for non-ASCII names.
    // "a.png" sums to 468, and 468 % 6 is 0, the first colour. Names with the same letters in
    // another order share a colour.
    std::size_t sum = 0;
    for (const char c : name) {
        sum += static_cast<unsigned char>(c);
    }
    const auto& colour = kStackPicturePalette[sum % kStackPicturePalette.size()];
    const StackPictureSize size = stackPictureSizeOf(name);
    img::Bitmap bitmap(size.width, size.height);
    const int centreX = size.width / 2;
    const int centreY = size.height / 2;
    // A third of the shorter side keeps the disc inside the picture: 750 by 330 gives a radius of
    // 110. With sides of at most 1600, the squares below fit easily in an int.
    const int radius = std::min(size.width, size.height) / 3;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const bool inDisc =
                (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radius * radius;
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
             .reply = [](const StackRequest& r) { return stackPictureServe(r, kStackPicturesFolder); },
             .session = StackRow::Session::None,
             .match = StackRow::Match::Prefix},
            {.name = kStackPicturesSharedFolder,
             .reply = [](const StackRequest& r) { return stackPictureServe(r, kStackPicturesSharedFolder); },
             .session = StackRow::Session::None,
             .match = StackRow::Match::Prefix}};
}

}  // namespace lumesca::localstack
