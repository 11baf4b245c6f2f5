/*
 * Judges a drawn bitmap against a stored PNG by the single worst channel difference among its
 * pixels. The name becomes a path, the stored bytes are read and decoded, the sizes are checked,
 * and the pixel loop then keeps the worst distance and its place for the failure message.
 */
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/img/PngCodec.h"

namespace lumesca::test {
namespace {

// Anti-aliasing may move by a step between builds of the same fonts; a wrong glyph moves far more.
constexpr int kChannelTolerance = 24;

std::filesystem::path referencePath(const std::string& name) {
    const char* data = std::getenv("LUMESCA_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data") / "text_rendering" / (name + ".png");
}

// The largest difference of one channel, not their sum: (10, 20, 30, 255) against (12, 15, 30,
// 255) gives 5.
int channelDistance(const img::Pixel& a, const img::Pixel& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

}  // namespace

void expectLooksLikeReference(const img::Bitmap& drawn, const std::string& name) {
    ASSERT_FALSE(drawn.empty()) << "nothing drawn (is a font missing? see the log)";
    const auto path = referencePath(name);
    // Being set is enough, even to an empty value. GTEST_SKIP returns from this function alone, so
    // a test's statements after the call still run.
    if (std::getenv("LUMESCA_REMAKE_REFERENCES") != nullptr) {
        const auto png = img::encodePng(drawn);
        ASSERT_TRUE(png);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        GTEST_SKIP() << "remade " << path;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const auto reference = img::decodePng(bytes);
    ASSERT_TRUE(reference) << "cannot read " << path;
    // Equal sizes are a precondition of the loop below, which reads both pictures at the same
    // coordinates.
    ASSERT_EQ(drawn.width(), reference->width());
    ASSERT_EQ(drawn.height(), reference->height());
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Strictly greater, so of equally bad pixels the first in row order is named.
            if (const int distance = channelDistance(drawn.at(x, y), reference->at(x, y)); distance > worst) {
                worst = distance;
                worstX = x;
                worstY = y;
            }
        }
    }
    EXPECT_LE(worst, kChannelTolerance)
        << "first differs most at " << worstX << "," << worstY << " from " << path;
}

}  // namespace lumesca::test
