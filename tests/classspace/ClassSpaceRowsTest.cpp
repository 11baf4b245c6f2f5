/*
 * Checks the text, colours and sizes of three table rows: a comment, a reply and a favourite. Each
 * test creates a cell, hands it a record and reads back the labels it laid out. Expected heights
 * are measured with the same text helpers instead of being written as numbers, so they follow the
 * font metrics in use. The emoji table lives on a shared instance and is cleared after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "classspace/CommentTableViewCell.h"
#include "classspace/FavoritedCell.h"
#include "classspace/ReplyTableViewCell.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/InputContentInChatViewManger.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "support/UiFixture.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

CSCommentItem comment(std::string name, std::string text) {
    CSCommentItem item;
    item.strUserName = std::move(name);
    item.strContent = std::move(text);
    return item;
}

// All three parameters are strings, so the compiler won't catch a swap: from is the person
// replying, to is the person being answered.
CSReplyItem reply(std::string from, std::string to, std::string text) {
    CSReplyItem item;
    item.strReplyUserName = std::move(from);
    item.strOUserName = std::move(to);
    item.strReplyContent = std::move(text);
    return item;
}

class ClassSpaceRowsTest : public test::UiFixture {
  protected:
    void TearDown() override {
        InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(std::nullopt);
        // This override replaces the base version, so the base cleanup has to be called
        // explicitly.
        UiFixture::TearDown();
    }
};

TEST_F(ClassSpaceRowsTest, ACommentRowShowsTheNameColouredAndMeasuresEmojiAsThreeCharacters) {
    // One cell serves all three draws below, and the last of them depends on what the second left
    // behind.
    auto cell = ui::make<CommentTableViewCell>("CommentTableViewCell");
    const auto& label = cell->replyDetailLabel();
    cell->drawUIWithData_withWidth(comment("Ann", "hi"), 200);
    EXPECT_EQ(label->text(), "Ann:hi");
    EXPECT_TRUE(label->bShowName()) << "the text before the first colon takes the name colour";
    EXPECT_EQ(label->frame().width(), 200);
    EXPECT_DOUBLE_EQ(label->frame().height(),
                     FontSizeUtil::sizeOfString_withFont_withWidth("Ann:hi", ui::Font::system(15), 200).height + 10);

    cell->drawUIWithData_withWidth(comment("Ann", "[#谢谢]谢谢你们的照片,孩子们都很开心"), 120);
    EXPECT_EQ(label->text(), "Ann:[66]谢谢你们的照片,孩子们都很开心")
        << "a known code is drawn as its picture";
    // The label holds the four characters [66], but the height is measured with the three
    // characters 123 in their place. Measuring the label's own text could wrap differently at this
    // narrow width.
    EXPECT_DOUBLE_EQ(
        label->frame().height(),
        FontSizeUtil::sizeOfString_withFont_withWidth("Ann:123谢谢你们的照片,孩子们都很开心", ui::Font::system(15), 120).height +
            10);

    // The width of 80 is ignored along with the missing comment, so the frame keeps the 120 of the
    // previous draw.
    cell->drawUIWithData_withWidth(std::nullopt, 80);
    EXPECT_EQ(label->text(), "Ann:[66]谢谢你们的照片,孩子们都很开心")
        << "no comment leaves the row as it was";
    EXPECT_EQ(label->frame().width(), 120);
}

TEST_F(ClassSpaceRowsTest, AReplyRowColoursBothNamesAndOnlyTheRepliersFirstOccurrence) {
    const auto blue = ui::Color::rgb(68, 200, 243);
    struct Case {
        CSReplyItem item;
        std::string text;
        std::vector<std::size_t> coloured;
        std::vector<std::size_t> plain;
    };
    // Indexes count characters, not UTF-8 bytes: in "Bo回复Cy:ok" the names sit at 0-1 and 4-5, and
    // the message at 7-8. In the second row the replier's name equals the message, so colouring
    // every match would wrongly reach 7 and 8.
    const Case cases[] = {
        {reply("Bo", "Cy", "ok"), "Bo回复Cy:ok", {0, 1, 4, 5}, {2, 3, 6, 7, 8}},
        {reply("ok", "Cy", "ok"), "ok回复Cy:ok", {0, 1, 4, 5}, {7, 8}},
    };
    auto cell = ui::make<ReplyTableViewCell>("ReplyTableViewCell");
    const auto& label = cell->replyDetailLabel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        cell->drawUIWithData_withWidth(c.item, 0);
        // The colour checks below dereference this value, so the test has to stop here if it is
        // absent.
        ASSERT_TRUE(label->attributedText());
        EXPECT_EQ(label->text(), c.text);
        for (const auto index : c.coloured) {
            EXPECT_EQ(label->attributedText()->attributesAt(index).foregroundColor, blue) << index;
        }
        for (const auto index : c.plain) {
            EXPECT_NE(label->attributedText()->attributesAt(index).foregroundColor, blue) << index;
        }
        // Measured against the width the label ended up with, not the 0 passed in, plus the same
        // margin of 10 as in a comment row.
        EXPECT_DOUBLE_EQ(
            label->frame().height(),
            ui::TextMetrics::measure(c.text, ui::Font::system(12), label->frame().width()).height + 10);
    }
}

TEST_F(ClassSpaceRowsTest, AFavouriteRowReplacesParenthesisCodesAndCentresTheAvatar) {
    // Both codes are in the table, so [#鼓掌] staying unchanged below shows that the brackets
    // decide, not a failed lookup.
    InputContentInChatViewManger::sharedInstance().setGlobal_TopicEmoji(
        nlohmann::ordered_json{{"(#微笑)", "emoji_1"}, {"[#鼓掌]", "emoji_2"}});
    auto cell = ui::make<FavoritedCell>("FavoritedCell");
    cell->setCurrentData(
        {{"contentUserName", "王老师"}, {"content", "好(#微笑)[#鼓掌](#未知)"}, {"time", "昨天"}});
    EXPECT_EQ(cell->name()->text(), "王老师");
    EXPECT_EQ(cell->content()->text(), "好emoji_1[#鼓掌](#未知)") << "only known codes in parentheses change";
    EXPECT_EQ(cell->time()->text(), "昨天");
    const auto content = cell->content()->frame();
    const auto measured = FontSizeUtil::sizeOfString_withFont("好emoji_1[#鼓掌](#未知)", ui::Font::system(14));
    EXPECT_NEAR(content.x(), 70, 1e-9);
    EXPECT_NEAR(content.y(), 30, 1e-9);
    EXPECT_NEAR(content.width(), measured.width, 1e-9);
    EXPECT_NEAR(content.height(), measured.height, 1e-9);
    // The avatar moves down by half of what the text grows: a content height of 20 puts its top at
    // 20, and a height of 40 at 30.
    EXPECT_NEAR(cell->head()->frame().y(), (content.height() + 50 - 30) / 2, 1e-9);
    // The time starts where the content ends, so it depends on the measured text height as well.
    EXPECT_NEAR(cell->time()->frame().y(), content.maxY(), 1e-9);
    EXPECT_EQ(cell->time()->frame().x(), 200);
}

}  // namespace
}  // namespace lumesca
