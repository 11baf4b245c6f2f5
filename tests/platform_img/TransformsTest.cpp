/*
 * Checks upright() and cropped() on small bitmaps of letters, where the expected picture can be
 * written as rows of text. lettered() builds the source and letters() reads the result back, so a
 * wrong turn or cut shows as misplaced letters.
 */
#include "platform/img/Transforms.h"

#include <gtest/gtest.h>

#include <climits>

#include "TestImages.h"

namespace img {
namespace {

using Rows = std::vector<std::string>;
using test::lettered;
using test::letters;

TEST(TransformsTest, UprightAppliesEachOrientation) {
    // The picture is not square, so a quarter turn must also swap width and height. Turning
    // clockwise makes the left column, read upwards, the first row: "da".
    const Bitmap stored = lettered({"abc", "def"});
    const std::pair<Orientation, Rows> cases[] = {
        {Orientation::Up, {"abc", "def"}},
        {Orientation::UpMirrored, {"cba", "fed"}},
        {Orientation::Down, {"fed", "cba"}},
        {Orientation::DownMirrored, {"def", "abc"}},
        {Orientation::Right, {"da", "eb", "fc"}},  // turned clockwise
        {Orientation::Left, {"cf", "be", "ad"}},   // turned anticlockwise
        {Orientation::LeftMirrored, {"ad", "be", "cf"}},
        {Orientation::RightMirrored, {"fc", "eb", "da"}},
    };
    for (const auto& [orientation, expected] : cases) {
        const Bitmap shown = upright(stored, orientation);
        EXPECT_EQ(letters(shown), expected) << "orientation " << static_cast<int>(orientation);
        EXPECT_EQ(shown.at(0, 0).g, 255 - shown.at(0, 0).r) << "whole pixels move, not single channels";
    }
    EXPECT_TRUE(upright(Bitmap(), Orientation::Right).empty());
}

TEST(TransformsTest, CropIsClampedToTheBitmap) {
    const Bitmap source = lettered({"abcd", "efgh", "ijkl"});
    struct Case {
        const char* what;
        int x, y, width, height;
        Rows expected;
    };
    // The cut is the overlap of both rectangles, with the far edge excluded. Three columns from -1
    // and three rows from -2 leave columns 0 and 1 of row 0, "ab". Three rows from -3 end at 0 and
    // leave nothing. 1 + INT_MAX does not fit an int, yet must still reach the far edge.
    const Case cases[] = {
        {"inside", 1, 1, 2, 2, {"fg", "jk"}},
        {"whole", 0, 0, 4, 3, {"abcd", "efgh", "ijkl"}},
        {"over the right and bottom", 2, 1, 10, 10, {"gh", "kl"}},
        {"over the left and top", -1, -2, 3, 3, {"ab"}},
        {"larger on every side", -5, -5, 50, 50, {"abcd", "efgh", "ijkl"}},
        {"fully outside", 4, 0, 2, 2, {}},
        {"fully above", 0, -3, 4, 3, {}},
        {"zero width", 1, 1, 0, 2, {}},
        {"negative height", 1, 1, 2, -1, {}},
        {"extent overflows int", 1, 1, INT_MAX, INT_MAX, {"fgh", "jkl"}},
        {"far negative origin", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        const Bitmap cut = cropped(source, c.x, c.y, c.width, c.height);
        EXPECT_EQ(letters(cut), c.expected) << c.what;
        // letters() looks at the red channel row by row; this asks the bitmap itself whether it is
        // empty.
        EXPECT_EQ(cut.empty(), c.expected.empty()) << c.what;
    }
}

}  // namespace
}  // namespace img
