#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class GlyphCache;
class View;

// Pictures of what shows, as PNG files in one folder, numbered in the order they were taken:
// "001-LoginNewController.png", "002-after-login.png", ... Each is the view rendered at the main screen's
// scale (text in real fonts, placed by the deterministic text model), so the same screen always gives the
// same bytes. Glyphs are kept between pictures. Main thread only.
class ScreenshotFolder {
  public:
    explicit ScreenshotFolder(std::filesystem::path folder);
    ~ScreenshotFolder();
    ScreenshotFolder(ScreenshotFolder&&) noexcept;
    ScreenshotFolder& operator=(ScreenshotFolder&&) noexcept;

    // Creates the folder when missing. False when it cannot be made or written into.
    bool prepare() const;

    // Renders `view` (a window, usually) and writes the next numbered picture, labelled `label`; characters
    // that do not belong in a file name become "_". The path written; nothing when rendering or writing
    // failed (the number is not used up then; a missing font is logged).
    std::optional<std::filesystem::path> save(View& view, std::string_view label);

    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
    int taken_ = 0;
    std::unique_ptr<GlyphCache> glyphs_;
};

}  // namespace ui
