/*
 * Turns JSON items like the server's into circle, post, reply and comment models, gives the models
 * to table rows and checks what the rows then show. The rows are made outside a table, so a test
 * can read their labels, frames and drawn pixels directly. Expected heights come from measuring
 * the same texts, so they follow the screen and the font. The praise test also sends requests, so
 * it registers an answer before it taps and waits for the reply before it reads the row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CircleFixture.h"
#include "circles/CircleSecondCell.h"
#include "circles/CircleSecondModel.h"
#include "circles/CommentModel.h"
#include "circles/DisscussCell.h"
#include "circles/MyPostCell.h"
#include "circles/MyPostModel.h"
#include "circles/TopCircleCell.h"
#include "circles/TopCircleModel.h"
#include "foundation/FontSizeUtil.h"
#include "platform/img/Bitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "support/TextInk.h"
#include "widgets/labelInHomeworkCell.h"

namespace lumesca {
namespace {

// Height of the text in the 13-point system font, wrapped at the screen's width less widthLess: on
// a 375-point screen, 36 leaves 339. The cast drops a fraction of a point. The width is read at
// the time of the call, so a change of screen has to come first.
double measured(const std::string& text, double widthLess) {
    return FontSizeUtil::sizeOfString_withFont_withWidth(
               text, ui::Font::system(13), static_cast<std::int32_t>(ui::Screen::main().width() - widthLess))
        .height;
}

using CircleRowsTest = test::CircleFixture;

TEST_F(CircleRowsTest, PostItemsSplitTheirPicturesAndMarkPinnedPosts) {
    struct Case {
        nlohmann::json item;
        std::vector<std::string> images;
        bool pinned;
        std::string comments;
    };
    // A semicolon at the end adds no picture, but a gap between two semicolons stays as an empty
    // name: "a;b;" gives two entries and "a;;b" three. An empty or null list gives one empty name,
    // not an empty vector. Both the number 1 and the text "2" pin a post; 0 or no value leaves it
    // unpinned.
    const std::vector<Case> cases = {
        {{{"img", "a;b;"}, {"stick", 1}, {"comment_num", 12}}, {"a", "b"}, true, "12"},
        {{{"img", "a;;b"}, {"stick", 0}, {"comment_num", "3"}}, {"a", "", "b"}, false, "3"},
        {{{"img", ""}}, {""}, false, ""},
        {{{"img", nullptr}, {"stick", "2"}}, {""}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.dump());
        const auto model = CircleSecondModel::initWithItem(c.item);
        EXPECT_EQ(model->arrImages, c.images);
        EXPECT_EQ(model->isTop, c.pinned);
        EXPECT_EQ(model->commentNum, c.comments);
        EXPECT_EQ(model->topicTitle, "");
    }
}

TEST_F(CircleRowsTest, CirclesShowTheirCountsAsTextWhateverTheirType) {
    // Counts come as numbers or as text: card_num is 12 and today_num is "4", and both have to
    // appear behind their caption in the same form.
    const auto number = TopCircleModel::fromItem(
        {{"id", 3}, {"name", "阅读"}, {"content", nullptr}, {"card_num", 12}, {"today_num", "4"}, {"browse_num", 7}});
    EXPECT_EQ(number.topicID, "3");
    EXPECT_EQ(number.circleDesc, "");
    EXPECT_FALSE(number.imgUrl) << "no icon address shows the placeholder";
    auto cell = ui::make<TopCircleCell>(ui::TableViewCellStyle::Default, TopCircleCell::kReuseId);
    cell->setModel(number);
    EXPECT_EQ(cell->labTotalNum()->attributedText()->string(), "总帖数12");
    EXPECT_EQ(cell->labTodayNum()->attributedText()->string(), "今日帖数4");
    EXPECT_EQ(cell->labPersonNum()->attributedText()->string(), "参与人数7");
    EXPECT_EQ(cell->labTitle()->text(), "阅读");
}

TEST_F(CircleRowsTest, NullIdsAndCountsShowAsNothing) {
    const auto circle = TopCircleModel::fromItem({{"id", nullptr},
                                                  {"name", "阅读"},
                                                  {"card_num", nullptr},
                                                  {"today_num", nullptr},
                                                  {"browse_num", nullptr}});
    auto circleRow = ui::make<TopCircleCell>(ui::TableViewCellStyle::Default, TopCircleCell::kReuseId);
    circleRow->setModel(circle);
    auto postRow = ui::make<MyPostCell>(ui::TableViewCellStyle::Default, MyPostCell::kReuseId);
    postRow->setModel(
        MyPostModel::fromItem({{"id", nullptr}, {"zan_num", nullptr}, {"comment_num", nullptr}}));
    auto commentRow = ui::make<DisscussCell>(ui::TableViewCellStyle::Default, DisscussCell::kReuseId);
    home->view()->addSubview(commentRow);
    commentRow->setModel(CommentModel::fromItem({{"id", nullptr}, {"zan_num", nullptr}}));
    const auto post = CircleSecondModel::initWithItem({{"id", nullptr}, {"comment_num", nullptr}});
    // For the person's own posts, null and missing differ: a null comment_num shows as nothing
    // here, while MyRowsAreAsTallAsTheirMeasuredTexts expects a missing one to print "(null)". In
    // the circle row a null count leaves its caption bare, as in "总帖数".
    const struct {
        const char* name;
        std::string shown;
        const char* expected;
    } cases[] = {
        {"circle id", circle.topicID, ""},
        {"circle posts", circleRow->labTotalNum()->attributedText()->string(), "总帖数"},
        {"circle posts today", circleRow->labTodayNum()->attributedText()->string(), "今日帖数"},
        {"circle people", circleRow->labPersonNum()->attributedText()->string(), "参与人数"},
        {"my post id", postRow->model()->cardID, ""},
        {"my post praise", postRow->zanNumLabel()->text(), ""},
        {"my post comments", postRow->commentNumLabel()->text(), ""},
        {"comment id", commentRow->model()->commentID, ""},
        {"comment praise", commentRow->zanNumLabel()->text(), ""},
        {"post id", post->topicID, ""},
        {"post comments", post->commentNum, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, c.expected) << c.name;
    }
}

TEST_F(CircleRowsTest, APinnedPostShowsItsBadgeAndABlankTextKeepsItsLine) {
    auto cell = ui::make<CircleSecondCell>(ui::TableViewCellStyle::Default, "Cell00");
    cell->setModel(CircleSecondModel::initWithItem({{"name", "置顶帖"}, {"stick", 1}}));
    EXPECT_FALSE(cell->isTopLabel()->isHidden());
    EXPECT_EQ(cell->titleLabel()->frame().x(), 55);
    // Without content the model holds three spaces, which give the label a line to lay out where
    // an empty string would give none.
    EXPECT_EQ(cell->model()->topicDetail, "   ");
    // The same cell takes a second model, as a reused row does, so an unpinned post has to hide
    // the badge and move the title back from 55 to 20.
    cell->setModel(CircleSecondModel::initWithItem({{"name", "普通"}, {"nick", "作者"}, {"publish_time", "昨天"}}));
    EXPECT_TRUE(cell->isTopLabel()->isHidden());
    EXPECT_EQ(cell->titleLabel()->frame().x(), 20);
    EXPECT_EQ(cell->timeLabel()->frame().x(), cell->nameLabel()->frame().maxX() + 25);
    EXPECT_EQ(cell->timeLabel()->text(), "昨天");
}

// The time is shown as the server sent it, whole, on the narrowest screen too; the author's name before it
// pushes it right, and it never runs under the comment count.
TEST_F(CircleRowsTest, APostsTimeShowsWholeBeforeTheCommentCount) {
    for (const double screenWidth : {320.0, 375.0}) {
        // Set before the cell is made, so that both its construction and its layout see the width
        // under test.
        ui::Screen::main().set(screenWidth, 568);
        for (const char* author : {"王", "王老师家长"}) {
            auto cell = ui::make<CircleSecondCell>(ui::TableViewCellStyle::Default, "Cell00");
            cell->setFrame({0, 0, screenWidth, CircleSecondCell::kRowHeight});
            cell->setModel(CircleSecondModel::initWithItem(
                {{"name", "春游"}, {"nick", author}, {"publish_time", "2026-12-12 20:10:00"}, {"comment_num", 3}}));
            SCOPED_TRACE(testing::Message() << screenWidth << " " << author);
            const auto& time = cell->timeLabel();
            EXPECT_EQ(time->text(), "2026-12-12 20:10:00");
            EXPECT_FALSE(time->textLayout().ellipsis) << "the time is not cut short";
            EXPECT_TRUE(test::unreadableCharacters(*time, *cell).empty());
            EXPECT_LE(time->frame().maxX(), screenWidth - CircleSecondCell::kCommentIconInset);
        }
    }
}

// The pinned badge's ground is the "isTopImage.png" picture laid from the badge's corner, with "置顶" on it.
TEST_F(CircleRowsTest, ThePinnedBadgeShowsItsPictureUnderItsText) {
    auto cell = ui::make<CircleSecondCell>(ui::TableViewCellStyle::Default, "Cell00");
    cell->setFrame({0, 0, ui::Screen::main().width(), CircleSecondCell::kRowHeight});
    cell->setModel(CircleSecondModel::initWithItem({{"name", "置顶帖"}, {"stick", 1}}));
    const auto& badge = cell->isTopLabel();
    ASSERT_FALSE(badge->isHidden());
    EXPECT_TRUE(test::unreadableCharacters(*badge, *cell).empty());

    const auto picture = ui::Image::named("isTopImage.png");
    ASSERT_GT(picture->size().width, 0) << "the app has a picture of that name";
    // A reference drawing of the picture alone, in a view of the badge's size. TopLeft keeps the
    // picture unscaled at the corner; a scaling mode would change the pixels to compare with.
    auto tile = ui::make<ui::ImageView>(ui::Rect{{}, badge->frame().size});
    tile->setContentMode(ui::ContentMode::TopLeft);
    tile->setImage(picture);
    const img::Bitmap expected = ui::render(*tile);
    const img::Bitmap drawn = ui::render(*cell);
    // The badge's place in the cell's coordinates, since the whole cell is drawn. A reference
    // pixel at x, y is compared with the cell's pixel at this place plus x, y, so both drawings
    // need the same scale.
    const ui::Rect place = badge->convertRect(badge->bounds(), cell.get());
    int same = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            same += drawn.at(static_cast<int>(place.x()) + x, static_cast<int>(place.y()) + y) ==
                    expected.at(x, y);
        }
    }
    // More than half must match, not the whole, because the text covers part of the picture. Of
    // 450 pixels, 226 would pass and 225 would not.
    EXPECT_GT(same * 2, expected.width() * expected.height())
        << "most of the badge is its picture, the rest text";
}

TEST_F(CircleRowsTest, MyRowsAreAsTallAsTheirMeasuredTexts) {
    const auto post = MyPostModel::fromItem(
        {{"id", 5}, {"name", "一行标题"}, {"content", "很长的内容[#节日好]" + std::string(200, 'x')}, {"zan_num", 12}});
    // A fixed 67 points plus the two texts, both wrapped at 36 points less than the screen. The
    // content is measured from the model, not from the literal above, so a change the model makes
    // to the text or its emoji code counts on both sides. The doubles are compared exactly, so
    // rounding on one side alone would fail.
    const double expected = 67 + measured("一行标题", 36) + measured(*post->cardContent, 36);
    EXPECT_EQ(MyPostCell::heightFor(*post), expected);
    auto postRow = ui::make<MyPostCell>(ui::TableViewCellStyle::Default, MyPostCell::kReuseId);
    postRow->setModel(post);
    // The laid-out row has to agree with heightFor, so that the two calculations cannot drift
    // apart.
    EXPECT_EQ(postRow->topImageView()->frame().height(), expected);
    EXPECT_EQ(postRow->zanNumLabel()->text(), "12");
    EXPECT_EQ(postRow->commentNumLabel()->text(), "(null)") << "a missing count prints as \"%@\" does";
    EXPECT_EQ(postRow->cardLabel()->frame().y(), postRow->contentLabel()->frame().maxY() + 10);

    const auto untitled = MyPostModel::fromItem({{"id", "6"}});
    EXPECT_EQ(MyPostCell::heightFor(*untitled), 67) << "missing texts take no room";

    const auto reply = MyReplyModel::fromItem({{"id", "card-8"}, {"content", "回得好"}});
    EXPECT_EQ(ReplyCell::replyLine(*reply), "回复:(null)");
    // The two texts wrap at different widths: the line naming the post at 36 points less than the
    // screen, the reply itself at 41 less. The item names no post, so "(null)" is part of what is
    // measured.
    const double replyHeight = 75 + measured("回复:(null)", 36) + measured("回得好", 41);
    EXPECT_EQ(ReplyCell::heightFor(*reply), replyHeight);
    auto replyRow = ui::make<ReplyCell>(ui::TableViewCellStyle::Default, ReplyCell::kReuseId);
    replyRow->setModel(reply);
    EXPECT_EQ(replyRow->maskView()->frame().height(), replyHeight);
    EXPECT_EQ(reply->replyID, "card-8");
}

TEST_F(CircleRowsTest, ACommentPraiseTogglesTheRowAndTheModelTogether) {
    answer("pushZan", {{"result", "1"}});
    auto model = CommentModel::fromItem({{"id", 31}, {"zan_num", 5}, {"is_zan", 0}, {"content", nullptr}});
    auto row = ui::make<DisscussCell>(ui::TableViewCellStyle::Default, DisscussCell::kReuseId);
    home->view()->addSubview(row);
    row->setModel(model);
    EXPECT_EQ(model->commentContent, "   ") << "an empty comment keeps its grey panel";
    EXPECT_EQ(row->topView()->frame().height(), DisscussCell::heightFor(*model));
    row->praisedButtonClicked();
    // The request is answered asynchronously, so the label is awaited first; once it reads 6, the
    // model must already agree.
    ASSERT_TRUE(waitUntil([&] { return row->zanNumLabel()->text() == "6"; }));
    EXPECT_TRUE(model->commentIs_zan);
    EXPECT_EQ(model->commentZan_num, "6");
    // Filled again from its model, the row shows what the person last saw.
    row->setModel(model);
    EXPECT_EQ(row->zanNumLabel()->text(), "6");
    row->praisedButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return row->zanNumLabel()->text() == "5"; }));
    EXPECT_FALSE(model->commentIs_zan);
    const auto calls = callsNamed("pushZan");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].field("id"), "31");
    EXPECT_EQ(calls[0].field("state"), "2");

    answer("pushZan", {{"result", "0"}});
    row->praisedButtonClicked();
    ASSERT_TRUE(waitForEveryReply());
    // The third request shows that the tap was sent, so the unchanged 5 comes from the refusal.
    // The half second lets a late change show itself before the count is read.
    EXPECT_EQ(callsNamed("pushZan").size(), 3u);
    driver->advance(0.5);
    EXPECT_EQ(row->zanNumLabel()->text(), "5") << "a refused praise changes nothing";
}

}  // namespace
}  // namespace lumesca
