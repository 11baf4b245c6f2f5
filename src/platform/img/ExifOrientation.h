#pragma once

#include <cstdint>
#include <span>

#include "platform/img/Orientation.h"

namespace img {

// The orientation a JPEG's EXIF block (an APP1 segment starting "Exif\0\0") records in its first image
// directory. Up when the file carries none, or when the block is malformed: the block is only read within
// its own bounds, never trusted.
Orientation jpegExifOrientation(std::span<const std::uint8_t> jpeg);

// The EXIF orientation values 1 to 8 as the phone maps them (6 is Right, 8 is Left); any other value is Up.
Orientation orientationFromExifValue(int value);

}  // namespace img
