/*
 * Exercises the store behind a chat input box: the typed text plus a list of emoji nodes, each
 * tied to a placeholder character in that text by its position. Positions, lengths and limits
 * count UTF-16 units, while the strings are UTF-8. The store does not watch the editor, so the
 * tests make the calls an editor would make: adjust the nodes for an edit, then store the new
 * text. The text to send is built by putting each node's code in place of its placeholder.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EmojiManagerFixture.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/Utf16.h"

namespace lumesca {
namespace {

using EmojiInputManagerTest = test::EmojiManagerFixture;

// Five UTF-16 units each, as the picture emoticon codes are.
constexpr const char* kLoveCode = "[#爱你]";
constexpr const char* kThanksCode = "[#谢谢]";
constexpr const char* kGrin = "\xF0\x9F\x98\x80";  // outside the basic plane: two units

// The length grows by the whole text each time: kGrin repeated 250 times is 500 units.
std::string repeated(const std::string& text, std::size_t times) {
    std::string joined;
    for (std::size_t index = 0; index < times; ++index) {
        joined += text;
    }
    return joined;
}

TEST_F(EmojiInputManagerTest, StoredTextIsCutAtTheLimitOnWholeCharacters) {
    struct Case {
        const char* what;
        std::string text;
        std::int64_t maxLength;
        std::string stored;
    };
    // A cut never splits a pair: after 499 letters the emoji takes units 499 and 500, one past the
    // limit, so it goes and 499 remain. After 498 letters it ends exactly on the limit and stays.
    const std::vector<Case> cases = {
        {"one over the default limit keeps the limit", repeated("a", 501), 500, repeated("a", 500)},
        {"exactly at the limit stays whole", repeated("a", 500), 500, repeated("a", 500)},
        {"a pair across the limit goes whole", repeated("a", 499) + kGrin, 500, repeated("a", 499)},
        {"pairs up to the limit stay", repeated(kGrin, 250) + "a", 500, repeated(kGrin, 250)},
        {"a pair ending on the limit stays", repeated("a", 498) + kGrin + "b", 500,
         repeated("a", 498) + kGrin},
        {"a zero limit keeps nothing", "abc", 0, ""},
        {"a negative limit keeps nothing", "abc", -3, ""},
    };
    for (const auto& each : cases) {
        // Each call replaces the previous text, so the cases can share one manager.
        manager().setCurrentWordContent_maxLength(each.text, each.maxLength);
        EXPECT_EQ(manager().m_strInputContent(), each.stored) << each.what;
        // The stored length cannot be below 0, so a negative limit is compared as 0.
        EXPECT_LE(manager().lengthOfWordChar(), std::max<std::int64_t>(each.maxLength, 0)) << each.what;
    }
}

TEST_F(EmojiInputManagerTest, AnAbsentTextLeavesTheStoredTextAndTheDefaultLimitIsFiveHundred) {
    // With no limit given, 700 letters are cut to 500. The absent text that follows is ignored
    // rather than treated as empty.
    manager().setCurrentWordContent(repeated("x", 700));
    EXPECT_EQ(manager().lengthOfWordChar(), 500);
    manager().setCurrentWordContent(std::nullopt);
    EXPECT_EQ(manager().lengthOfWordChar(), 500);
}

TEST_F(EmojiInputManagerTest, EditorsCountEachEmojiAsItsPlaceholderPlusItsCode) {
    // The two trailing spaces, at positions 2 and 3, are the placeholders for the nodes below.
    manager().setCurrentWordContent("ab  ");
    manager().insertEmojiNode(node(2, kLoveCode));
    manager().insertEmojiNode(node(3, kThanksCode));
    // A null node is ignored, so the counts below stay at two.
    manager().insertEmojiNode(nullptr);

    EXPECT_EQ(manager().countOfEmoji(), 2);
    EXPECT_EQ(manager().lengthOfEmoji(), 10);
    EXPECT_EQ(manager().lengthOfWordChar(), 4);
    // 4 units of text, placeholders included, plus 2 * 5 for the codes. Sending replaces the
    // placeholders, which leaves 2 + 10 = 12.
    EXPECT_EQ(manager().length(), 14);
    const std::string sent = manager().getFinalSendString();
    EXPECT_EQ(sent, std::string("ab") + kLoveCode + kThanksCode);
    EXPECT_EQ(Utf16::length(sent), 12u);  // one unit fewer per emoji than the editor counted
}

TEST_F(EmojiInputManagerTest, CodesOutsideTheBasicPlaneCountTwoUnitsPerCharacter) {
    const std::string code = std::string("[#") + kGrin + "]";  // five units
    // 494 letters and one placeholder make 495 units; the five-unit code brings the total to
    // exactly 500.
    manager().setCurrentWordContent(repeated("a", 494) + " ");
    manager().insertEmojiNode(node(494, code));
    EXPECT_EQ(manager().lengthOfEmoji(), 5);
    EXPECT_EQ(manager().length(), 500);
    EXPECT_EQ(manager().getFinalSendString(), repeated("a", 494) + code);
}

TEST_F(EmojiInputManagerTest, RemovingOnePlaceholderDropsItsNodeAndMovesTheNextBack) {
    manager().setCurrentWordContent("abc  ");
    manager().insertEmojiNode(node(3, kLoveCode));
    manager().insertEmojiNode(node(4, kThanksCode));

    // The range is position and length. Nodes inside it must go before later ones move back: moved
    // first, the node at 4 would land on 3 and be deleted too.
    manager().deleteEmojisWith({3, 1});
    manager().refreshInsertIndexOfEmodeWith({3, 1});
    manager().setCurrentWordContent("abc ");

    ASSERT_EQ(manager().countOfEmoji(), 1);
    EXPECT_EQ(manager().m_arrEmoji()[0]->m_insertIndex, 3);
    EXPECT_EQ(manager().m_arrEmoji()[0]->m_tranEmo, kThanksCode);
    EXPECT_EQ(manager().lengthOfEmoji(), 5);
    EXPECT_EQ(manager().getFinalSendString(), std::string("abc") + kThanksCode);
}

TEST_F(EmojiInputManagerTest, RemovingASelectionOverTwoPlaceholdersDropsBoth) {
    manager().setCurrentWordContent("a  b ");
    manager().insertEmojiNode(node(1, kLoveCode));
    manager().insertEmojiNode(node(2, kThanksCode));
    manager().insertEmojiNode(node(4, kLoveCode));

    // The range covers positions 0 to 2, so the nodes at 1 and 2 go. The node at 4 moves back by
    // three to 1, where its placeholder sits in "b ".
    manager().deleteEmojisWith({0, 3});
    manager().refreshInsertIndexOfEmodeWith({0, 3});
    manager().setCurrentWordContent("b ");

    ASSERT_EQ(manager().countOfEmoji(), 1);
    EXPECT_EQ(manager().m_arrEmoji()[0]->m_insertIndex, 1);
    EXPECT_EQ(manager().lengthOfEmoji(), 5);
    EXPECT_EQ(manager().getFinalSendString(), std::string("b") + kLoveCode);
}

TEST_F(EmojiInputManagerTest, EmojiPickedInTheMiddleOfTheTextLandAtTheCursor) {
    // "ab" and an emoji at the end; then "X" typed at the front and a second emoji picked after it.
    manager().setCurrentWordContent("ab ");
    manager().insertEmojiNode(node(2, kLoveCode));
    // Typing one character at 0 moves the first node from 2 to 3.
    manager().moveInsertIndexOfEmodeForwardWith({0, 1});
    manager().setCurrentWordContent("Xab ");
    // Room is made before the new node is added: the old node moves from 3 to 4. In the reverse
    // order the new node at 1 would be moved as well.
    manager().moveInsertIndexOfEmodeForwardWith({1, 1});
    manager().insertEmojiNode(node(1, kThanksCode));
    manager().setCurrentWordContent("X ab ");

    ASSERT_EQ(manager().countOfEmoji(), 2);
    // The list is ordered by position, not by insertion: the node added last comes first.
    EXPECT_EQ(manager().m_arrEmoji()[0]->m_insertIndex, 1);
    EXPECT_EQ(manager().m_arrEmoji()[1]->m_insertIndex, 4);
    EXPECT_EQ(manager().getFinalSendString(), std::string("X") + kThanksCode + "ab" + kLoveCode);
}

TEST_F(EmojiInputManagerTest, TheTextToSendHandlesMissingTextNodesPastTheEndAndStrayPositions) {
    EXPECT_EQ(manager().getFinalSendString(), "");

    manager().insertEmojiNode(node(0, kLoveCode));
    EXPECT_EQ(manager().getFinalSendString(), kLoveCode);  // no text: the code is appended

    manager().clearInputConten();
    manager().setCurrentWordContent("hi");
    // Position 7 is past the end of "hi", so there is no placeholder to replace and the code is
    // appended.
    manager().insertEmojiNode(node(7, kThanksCode));
    EXPECT_EQ(manager().getFinalSendString(), std::string("hi") + kThanksCode);

    // A node that points into a surrogate pair replaces the whole character, never half of it.
    manager().clearInputConten();
    manager().setCurrentWordContent(std::string("a") + kGrin + "b");
    // The emoji occupies units 1 and 2, so position 2 is its second half.
    manager().insertEmojiNode(node(2, kLoveCode));
    EXPECT_EQ(manager().getFinalSendString(), std::string("a") + kLoveCode + "b");
}

TEST_F(EmojiInputManagerTest, ClearingForgetsTextAndNodes) {
    manager().setCurrentWordContent("ab ");
    manager().insertEmojiNode(node(2, kLoveCode));
    manager().clearInputConten();
    EXPECT_EQ(manager().length(), 0);
    EXPECT_EQ(manager().lengthOfEmoji(), 0);
    EXPECT_EQ(manager().countOfEmoji(), 0);
    EXPECT_EQ(manager().lengthOfWordChar(), 0);
    // Cleared text is absent, not an empty string.
    EXPECT_FALSE(manager().m_strInputContent().has_value());
}

TEST_F(EmojiInputManagerTest, TablesKeepTheListOrderAndAreAbsentUntilSet) {
    // Null means that no table has been set, which differs from a table that is set but empty.
    EXPECT_EQ(manager().Global_TopicEmoji(), nullptr);
    EXPECT_EQ(manager().Global_WebEmoji(), nullptr);

    // The ordered type keeps keys as inserted; plain nlohmann::json would sort them and the order
    // check would prove nothing.
    nlohmann::ordered_json topic = nlohmann::ordered_json::object();
    topic["(#微笑)"] = "[smile]";
    topic["(#大哭)"] = "[cry]";
    topic["(#aa)"] = "[aa]";
    topic["(#数字)"] = 12;  // not an image name: left out
    manager().setGlobal_TopicEmoji(topic);
    // An array holds no code and name pairs, so the table exists but is empty.
    manager().setGlobal_WebEmoji(nlohmann::ordered_json::array());

    const auto table = manager().Global_TopicEmoji();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->codes(), (std::vector<std::string>{"(#微笑)", "(#大哭)", "(#aa)"}));
    EXPECT_EQ(table->imageNames(), (std::vector<std::string>{"[smile]", "[cry]", "[aa]"}));
    EXPECT_EQ(table->imageNameFor("(#大哭)"), "[cry]");
    EXPECT_EQ(table->imageNameFor("(#数字)"), std::nullopt);
    ASSERT_NE(manager().Global_WebEmoji(), nullptr);
    EXPECT_TRUE(manager().Global_WebEmoji()->empty());

    // The table is a copy: changing the caller's dictionary later changes nothing.
    topic["(#新)"] = "[new]";
    EXPECT_EQ(manager().Global_TopicEmoji()->size(), 3u);
}

}  // namespace
}  // namespace lumesca
