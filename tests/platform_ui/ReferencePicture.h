#pragma once

#include <string>

#include "platform/img/Bitmap.h"

namespace lumesca::test {

// Compares a drawn picture with tests/data/text_rendering/<name>.png (under LUMESCA_TEST_DATA), allowing
// the small anti-aliasing steps that builds of the same fonts may differ by; with LUMESCA_REMAKE_REFERENCES
// set it writes the picture there instead and skips the test (see the README beside the pictures).
void expectLooksLikeReference(const img::Bitmap& drawn, const std::string& name);

}  // namespace lumesca::test
