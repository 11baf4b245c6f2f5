#include "platform/ui/ScreenshotFolder.h"

#include <unistd.h>

#include <system_error>

#include <fmt/format.h>

#include "platform/img/PngCodec.h"
#include "platform/os/Files.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace ui {
namespace {

// The longest label kept in a file name, in bytes.
constexpr std::size_t kScreenshotLabelLimit = 80;

// Letters, digits, "-", "_" and "." pass; anything else (a separator, a space, a character of another
// script) becomes one "_", and a label that would be only dots is not allowed to name a file.
std::string screenshotSafeLabel(std::string_view label) {
    std::string safe;
    for (const char c : label.substr(0, kScreenshotLabelLimit)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0) {
            continue;  // the rest of a character already replaced
        }
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        safe += plain ? c : '_';
    }
    if (safe.find_first_not_of('.') == std::string::npos) {
        safe = "screen";
    }
    return safe;
}

}  // namespace

ScreenshotFolder::ScreenshotFolder(std::filesystem::path folder)
    : folder_(std::move(folder)), glyphs_(std::make_unique<GlyphCache>()) {}

ScreenshotFolder::~ScreenshotFolder() = default;
ScreenshotFolder::ScreenshotFolder(ScreenshotFolder&&) noexcept = default;
ScreenshotFolder& ScreenshotFolder::operator=(ScreenshotFolder&&) noexcept = default;

bool ScreenshotFolder::prepare() const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    return std::filesystem::is_directory(folder_, error) && ::access(folder_.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::filesystem::path> ScreenshotFolder::save(View& view, std::string_view label) {
    const auto png = img::encodePng(render(view, Screen::main().scale(), *glyphs_));
    if (!png) {
        return std::nullopt;
    }
    const auto path = folder_ / fmt::format("{:03}-{}.png", taken_ + 1, screenshotSafeLabel(label));
    const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    if (!os::writeFileAtomically(path, bytes,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read)) {
        return std::nullopt;
    }
    ++taken_;
    return path;
}

}  // namespace ui
