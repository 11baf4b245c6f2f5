/*
 * Gives tests the process-wide emoji manager and a builder for insert nodes. Since SetUp empties
 * the manager, a derived fixture must call it before loading tables of its own, or they are lost.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/InputContentInChatViewManger.h"

namespace lumesca::test {

// The shared emoji manager emptied, tables included, before and after each test.
class EmojiManagerFixture : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static InputContentInChatViewManger& manager() { return InputContentInChatViewManger::sharedInstance(); }

    static std::shared_ptr<ADTInsertEmojiCellNode> node(std::int64_t insertIndex, std::string code) {
        auto made = std::make_shared<ADTInsertEmojiCellNode>();
        made->m_insertIndex = insertIndex;
        made->m_oriEmo = "[image]";
        made->m_tranEmo = std::move(code);
        return made;
    }

  private:
    static void reset() {
        manager().clearInputConten();
        // No value means no table at all, which is distinct from an empty one.
        manager().setGlobal_TopicEmoji(std::nullopt);
        manager().setGlobal_WebEmoji(std::nullopt);
    }
};

}  // namespace lumesca::test
