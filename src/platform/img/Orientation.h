#pragma once

namespace img {

// How a stored bitmap must be turned to show upright (the eight EXIF orientations).
enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

}  // namespace img
