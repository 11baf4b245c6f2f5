#pragma once

#include <string_view>

#include "platform/ui/FontFaces.h"

namespace lumesca::test {

// The width of `text` at `size` points as the installed Noto face of `typeface` gives it, read straight from
// FreeType (each character's own advance, unhinted, no kerning): what the text model must measure and draw.
// Every character must be in that face.
double faceWidth(ui::Typeface typeface, std::u32string_view text, double size);

}  // namespace lumesca::test
