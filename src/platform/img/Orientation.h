#pragma once

namespace img {

// How a stored bitmap must be turned to be seen upright, numbered as the phone numbers them. `Right` is a
// bitmap that must turn 90 degrees clockwise (a portrait photo from a sensor that reads in landscape);
// the mirrored values flip the picture as well.
enum class Orientation {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// True for the four orientations whose upright picture has width and height swapped against the bitmap.
constexpr bool swapsAxes(Orientation orientation) {
    switch (orientation) {
        case Orientation::Left:
        case Orientation::Right:
        case Orientation::LeftMirrored:
        case Orientation::RightMirrored:
            return true;
        default:
            return false;
    }
}

}  // namespace img
