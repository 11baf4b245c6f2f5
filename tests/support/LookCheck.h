#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace img {
class Bitmap;
}

namespace ui {
class Color;
class Label;
class View;
}  // namespace ui

namespace lumesca::test {

// One fault the look check found on a screen: the element ("Label \"发通知\" at (87.5, 68, 50, 12) on
// MainViewController") and what is wrong with it.
struct LookFinding {
    enum class Kind {
        TextOutsideFrame,
        TextOverControl,
        TextOverText,
        FaintText,
        PictureWithoutArtwork,
        UnnamedControl,
        DoubledName,
        Unreadable
    };
    Kind kind;
    std::string element;
    std::string problem;

    std::string describe() const { return element + ": " + problem; }
};

// Judges how a screen looks from its picture and the view-tree record `lumesca --screenshots` writes beside
// it (see src/app/ViewTreeRecord.h), as a person reading the screen would:
// - text drawn past its view's frame;
// - text drawn over another visible control, or over another view's text;
// - text whose colour is too close to what lies behind it in the picture to be read;
// - a named picture the app has no artwork for;
// - a control, a field, or a picture, label or plain view that answers a tap, that a person can reach and a
//   screen reader has no name for, whether it draws anything or lies clear over what others draw;
// - two such that a screen reader names alike though they do different things.
// Text that an opaque view drawn later covers entirely is not seen, so it is not judged.
std::vector<LookFinding> checkLook(const nlohmann::json& record, const img::Bitmap& picture);

// Whether text in `text` can be read on a plain `ground`, by the measure the check uses: screen tests ask it
// of the colours a screen gives its text and what lies behind it.
bool textReadsOn(const ui::Color& text, const ui::Color& ground);
// The same for `label`'s text on what a picture of `window` shows behind it.
bool labelReadsInWindow(const ui::Label& label, ui::View& window);

// The same for a picture file "NNN-label.png" and its record "NNN-label.json"; a finding names the file
// when either cannot be read.
std::vector<LookFinding> checkLookOfPicture(const std::filesystem::path& picture);

}  // namespace lumesca::test
