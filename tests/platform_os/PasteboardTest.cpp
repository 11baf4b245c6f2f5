/*
 * Checks that the shared pasteboard holds one item at a time, text or image, and that setting one
 * kind drops the other.
 */
#include "platform/os/Pasteboard.h"

#include <gtest/gtest.h>

#include "support/SandboxFixture.h"

namespace os {
namespace {

class PasteboardTest : public lumesca::test::SandboxFixture {};

TEST_F(PasteboardTest, HoldsTheLastCopiedThingOnly) {
    auto& pasteboard = Pasteboard::general();
    EXPECT_EQ(pasteboard.string(), std::nullopt);

    pasteboard.setString("邀请码 8848");
    EXPECT_EQ(pasteboard.string(), "邀请码 8848");
    EXPECT_EQ(pasteboard.image(), std::nullopt);

    pasteboard.setImage(std::string("\x89PNG\r\n", 6));
    EXPECT_EQ(pasteboard.image(), std::string("\x89PNG\r\n", 6));
    EXPECT_EQ(pasteboard.string(), std::nullopt) << "copying an image replaces the text";

    // Empty text must stay distinct from nullopt, which means that no text is held.
    pasteboard.setString("");
    EXPECT_EQ(pasteboard.string(), "") << "empty text is still text";
    pasteboard.clear();
    EXPECT_EQ(pasteboard.string(), std::nullopt);
}

}  // namespace
}  // namespace os
