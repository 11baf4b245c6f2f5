#pragma once

#include <string>

#include "platform/img/Bitmap.h"

namespace lumesca::test {

// Compares a drawing with the reference picture tests/data/<folder>/<name>.png, pixel by pixel, allowing the
// small changes of anti-aliasing between builds of the same fonts and rasteriser; a wrong shape, place or
// colour differs far more. With LUMESCA_REMAKE_REFERENCES set it writes the picture instead (and skips the
// test): look at each before committing it.
void expectLooksLikeReference(const img::Bitmap& drawn, const std::string& folder, const std::string& name);

}  // namespace lumesca::test
