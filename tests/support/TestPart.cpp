/*
 * Reads from the environment which share of a long test to run, as two integers around a slash,
 * and falls back to the whole test, part 0 of 1.
 */
#include "support/TestPart.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace lumesca::test {

TestPart testPart() {
    const char* text = std::getenv("LUMESCA_TEST_PART");
    if (text == nullptr) {
        return {};
    }
    const std::string_view view(text);
    const auto slash = view.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    TestPart part;
    const auto [indexEnd, indexError] = std::from_chars(view.data(), view.data() + slash, part.index);
    const auto [countEnd, countError] =
        std::from_chars(view.data() + slash + 1, view.data() + view.size(), part.count);
    // from_chars stops at the first character it can't use without calling that an error, so the
    // end pointers are compared too: "1/4x" yields a count of 4 but is rejected.
    const bool whole = indexError == std::errc{} && indexEnd == view.data() + slash &&
                       countError == std::errc{} && countEnd == view.data() + view.size();
    return whole && part.count > 0 && part.index >= 0 && part.index < part.count ? part : TestPart{};
}

}  // namespace lumesca::test
