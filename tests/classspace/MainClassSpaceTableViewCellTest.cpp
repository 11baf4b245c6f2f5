/*
 * Draws posts into a class feed table cell and checks what comes out: frames, texts, colours,
 * spoken names, and what taps report. The cell tests share a fixture that sets the screen width
 * and creates a new cell for each test; posts are built from small JSON records and handed to
 * drawRectWithDynamic, after which the cell's public parts are read back. Several tests draw more
 * than one post into the same cell, so they also cover what must change from one drawing to the
 * next. Expected heights are worked out from the screen width and measured text, not fixed
 * numbers, because every fixture test runs at two widths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classspace/CSDynamicItem.h"
#include "classspace/CommentTableViewCell.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "foundation/FontSizeUtil.h"
#include "media/AudioButton.h"
#include "platform/os/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/ScopedConfig.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"
#include "widgets/TQRichTextView.h"

namespace lumesca {
namespace {

// Posts go through the same JSON parsing as any other dictionary, so the tests can leave keys out
// and get the defaults of CSDynamicItem. The result is shared because the cell takes, and hands
// back, a shared pointer.
std::shared_ptr<CSDynamicItem> makePost(nlohmann::json json) {
    return std::make_shared<CSDynamicItem>(CSDynamicItem::initWithDic(json));
}

// Numbers the files from 0, so the last of nine is p8_small.jpg. The tests use that number to tell
// which photo a view or a tap belongs to.
nlohmann::json photos(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"i_image", "p" + std::to_string(i) + "_small.jpg"}});
    }
    return list;
}

// One record serves for both praisers and comments: it carries a user and also a c_id and content.
// With prefix "评" the first reads 评0 and its comment 好. The prefix must contain no comma where
// commas are counted.
nlohmann::json people(int count, const char* prefix) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"user_id", i}, {"user_name", prefix + std::to_string(i)}, {"c_id", std::to_string(i)},
                        {"content", "好"}});
    }
    return list;
}

// The parameter is the screen width in points. A test written with TEST_P gets its own fixture
// object per width, so no cell or post passes from one run to another.
class MainClassSpaceTableViewCellTest : public test::UiFixture, public ::testing::WithParamInterface<double> {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The width is set before the cell is made, so whatever the cell reads from the screen, at
        // creation or while drawing, is the parameter.
        ui::Screen::main().set(GetParam(), 568);
        cell = ui::make<MainClassSpaceTableViewCell>();
        // The opener is one shared object for the whole process. Cleared before and after each
        // test, it holds only the addresses opened by the test that is running, which the link
        // test counts exactly.
        os::URLOpener::shared().reset();
    }
    void TearDown() override {
        os::URLOpener::shared().reset();
        UiFixture::TearDown();
    }
    double width() const { return GetParam(); }
    // The praise line's height for a post of no praisers, and the running bottom it leaves.
    double emptyPraiseHeight() const {
        // The measuring width is a whole number of points, 283 on a 320 screen and 338 on a 375
        // one. The line itself is 10 taller than its text.
        return FontSizeUtil::sizeOfString_withFont_withWidth("0人觉得赞", ui::Font::system(15),
                                                              static_cast<int>(width() - 37))
                   .height +
               10;
    }

    // These two host names reappear in the photo addresses expected below. Being declared ahead of
    // the cell, the configuration is in place before SetUp makes the cell and outlives the
    // fixture's hold on it.
    test::ScopedConfig config{{{"servers", {{"terminalGateway", "gw.test"}, {"classSpaceMedia", "media.test"}}}}};
    std::shared_ptr<MainClassSpaceTableViewCell> cell;
};

TEST_P(MainClassSpaceTableViewCellTest, TextlessAndVoicePostsPlaceTheirButtons) {
    cell->drawRectWithDynamic(makePost({{"content", ""}, {"content_type", 1}}));
    EXPECT_EQ(cell->loveButton->frame(), (ui::Rect{width() - 130, 50, 50, 16}));
    EXPECT_EQ(cell->loveButton->title(ui::ControlState::Normal), "赞");
    EXPECT_EQ(cell->commentButton->frame().x(), width() - 80);
    EXPECT_EQ(cell->commentButton->title(ui::ControlState::Normal), "评论");
    // Both titles are left-aligned: each starts at its button's left edge, right after its picture.
    for (const auto& button : {cell->loveButton, cell->commentButton}) {
        button->layoutIfNeeded();
        EXPECT_EQ(button->imageView()->frame().x(), 0);
        EXPECT_EQ(button->titleLabel()->frame().x(), button->imageView()->frame().maxX());
        // Without this check a picture of zero width would pass the line above, since the title
        // would then start at 0 as well.
        EXPECT_GT(button->imageView()->frame().width(), 0) << "its picture shows";
        EXPECT_FALSE(button->titleLabel()->textLayout().ellipsis)
            << button->titleLabel()->text() << " shows whole, not cut to \"…\"";
    }
    // The button row ends at 50 + 16 = 66; then come 15, a half point and 10, which puts the
    // praise line at 91.5.
    const double praiseTop = 66 + 15 + 0.5 + 10;
    EXPECT_DOUBLE_EQ(cell->ClassCellHeight, praiseTop + emptyPraiseHeight() + 10 + 20);
    EXPECT_EQ(cell->praiseList->text(), "0人觉得赞");

    // Drawn into the same cell, so the audio button has to appear where the previous post had
    // none. It runs from 55 to 85, and the love button follows 5 below it, at 90 instead of 50.
    cell->drawRectWithDynamic(
        makePost({{"content", "voice/a.spx"}, {"content_type", 3}, {"praisednum", 3}, {"ispriased", 0}}));
    EXPECT_FALSE(cell->audioBtn->isHidden());
    EXPECT_EQ(cell->audioBtn->frame(), (ui::Rect{30, 55, 60, 30}));
    EXPECT_EQ(cell->loveButton->frame().y(), 90);
    EXPECT_EQ(cell->loveButton->title(ui::ControlState::Normal), "3");
    EXPECT_TRUE(cell->loveButton->isSelected()) << "0 marks a post the user praised";
    // For this kind of post the content is the recording's path, which must not be shown as text.
    EXPECT_TRUE(cell->contentLabel->text().empty());
}

TEST_P(MainClassSpaceTableViewCellTest, ThePostsButtonsAndAvatarAreNamedAfterItsPosterThenWhatTheyAreAndCount) {
    struct Counts {
        const char* poster;
        int praised;
        int comments;
        const char* praiseName;
        const char* commentName;
        const char* avatarName;
    };
    // A count of zero leaves the number out of the name, and an empty poster drops the separator
    // along with the name: "赞", not "，赞".
    for (const auto& counts : {Counts{"王老师", 0, 0, "王老师，赞", "王老师，评论", "王老师，头像"},
                               Counts{"李妈妈", 3, 1, "李妈妈，赞 3", "李妈妈，评论 1", "李妈妈，头像"},
                               Counts{"", 0, 12, "赞", "评论 12", "头像"}}) {
        // The list carries two comments at most while commentnum may say more. The third case
        // reports 12 and carries 2, and its button must be named with 12, the reported number.
        cell->drawRectWithDynamic(makePost({{"content", "今天"},
                                            {"content_type", 1},
                                            {"name", counts.poster},
                                            {"praisednum", counts.praised},
                                            {"commentnum", counts.comments},
                                            {"commentlist", people(std::min(counts.comments, 2), "家长")}}));
        EXPECT_EQ(ui::spokenName(*cell->loveButton), counts.praiseName);
        EXPECT_EQ(ui::spokenName(*cell->commentButton), counts.commentName);
        EXPECT_EQ(ui::spokenName(*cell->userHeaderImageView), counts.avatarName);
    }
}

TEST_P(MainClassSpaceTableViewCellTest, PhotoGridsTakeTheirRowsAndCaption) {
    // Grids have three columns, and a row is 0.76 of a column high. At 375 wide a column is 115
    // and a row 87.4.
    const double column = (width() - 30) / 3;
    const double row = 0.76 * column;
    struct Case {
        int count;
        int type;
        double areaHeight;
        std::string caption;
    };
    // Rows are the count divided by three, rounded up, with 5 between them: four photos take two
    // rows and one gap, nine take three rows and two gaps. At 375 wide the four come to 174.8 + 5
    // + 28 = 207.8. A lone photo uses the width less 20 instead of a column.
    const Case cases[] = {
        {1, 0, 0.76 * (width() - 20) + 28, "上传了1张照片"},
        {4, 2, 2 * row + 5 + 28, "上传了4张照片到《班级相册》"},
        {9, 4, 3 * row + 10 + 28, "上传了9张照片"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        cell->drawRectWithDynamic(makePost({{"content", ""}, {"content_type", 2}, {"type", c.type},
                                            {"name", "李妈妈"}, {"imagelist", photos(c.count)}}));
        EXPECT_FALSE(cell->infoView->isHidden());
        EXPECT_NEAR(cell->infoView->frame().height(), c.areaHeight, 1e-9);
        EXPECT_EQ(cell->infoView->frame().y(), 50);
        const auto& subviews = cell->infoView->subviews();
        // The caption is the last subview, after the photos, which come in order. As the cell is
        // reused, the exact count also shows that the previous grid's views are gone: 2, then 5,
        // then 10.
        ASSERT_EQ(subviews.size(), static_cast<std::size_t>(c.count) + 1);
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(subviews.back())->text(), c.caption);
        const auto last = std::dynamic_pointer_cast<RemoteImageView>(subviews[static_cast<std::size_t>(c.count) - 1]);
        ASSERT_TRUE(last && last->imageURL());
        // Type 4 takes its photos from the media host and the other types here from the gateway,
        // each with its own folder.
        EXPECT_EQ(last->imageURL()->absoluteString(),
                  (c.type == 4 ? "http://media.test:8080/quinta/p" : "http://gw.test:8080/Tarnwell_share/p") +
                      std::to_string(c.count - 1) + "_small.jpg");
        EXPECT_NEAR(cell->loveButton->frame().y(), 50 + c.areaHeight + 5, 1e-9);
        EXPECT_EQ(last->cropType(), c.count == 1) << "a lone photo is fitted into its box";
        // Tags count from 0 and spoken names from 1, so the ninth photo has tag 8 and is called 图片
        // 9.
        EXPECT_EQ(last->tag(), c.count - 1);
        EXPECT_EQ(ui::spokenName(*last), "李妈妈，图片 " + std::to_string(c.count)) << "whose post, which picture";
    }
}

TEST_P(MainClassSpaceTableViewCellTest, ThePraiseLineNamesTenAtMost) {
    const struct {
        int praisers;
        std::string tail;
    } cases[] = {{1, "赞0觉得赞"}, {10, "赞9觉得赞"}, {11, "赞9等11人觉得赞"}};
    // With eleven praisers the line names 赞0 to 赞9 and then gives the total, 11. Ten names need
    // nine commas. Counting bytes is sound here, because in UTF-8 a comma's byte never occurs
    // inside a longer character.
    for (const auto& c : cases) {
        const auto post = makePost({{"praisedlist", people(c.praisers, "赞")}});
        const std::string line = classSpacePraiseLineText(*post);
        EXPECT_TRUE(line.ends_with(c.tail)) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), std::min(c.praisers, 10) - 1) << line;
    }
    // The text is "赞0,赞1觉得赞": the names are at 0–1 and 3–4, the comma is at 2, and the closing
    // words start at 5.
    const auto coloured = classSpacePraiseLine(*makePost({{"praisedlist", people(2, "赞")}}));
    const auto nameColour = ui::Color::rgb(13, 146, 221);
    EXPECT_EQ(coloured.attributesAt(0).foregroundColor, nameColour);
    EXPECT_EQ(coloured.attributesAt(2).foregroundColor, std::nullopt) << "the comma keeps the label's grey";
    EXPECT_EQ(coloured.attributesAt(3).foregroundColor, nameColour);
    EXPECT_EQ(coloured.attributesAt(5).foregroundColor, std::nullopt);

    // A name beyond the basic plane takes two UTF-16 units: the colours still land on the names alone.
    const auto astral = classSpacePraiseLine(
        *makePost({{"praisedlist", nlohmann::json::array({{{"user_id", 1}, {"user_name", "😀"}},
                                                          {{"user_id", 2}, {"user_name", "b"}}})}}));
    // In UTF-16 units the emoji is 0–1, the comma 2, the b 3 and the closing words start at 4.
    // Counting whole characters would shift each colour after the emoji by one.
    EXPECT_EQ(astral.string(), "😀,b觉得赞");
    EXPECT_EQ(astral.attributesAt(1).foregroundColor, nameColour);
    EXPECT_EQ(astral.attributesAt(2).foregroundColor, std::nullopt);
    EXPECT_EQ(astral.attributesAt(3).foregroundColor, nameColour);
    EXPECT_EQ(astral.attributesAt(4).foregroundColor, std::nullopt);
}

// Keeps each row it is told, so a test can see both that nothing was reported and that a report
// came exactly once.
class DeleteListener : public MainClassSpaceTableViewCellDeledate {
  public:
    void clickDeleteDelegate(std::int64_t row) override { rows.push_back(row); }
    std::vector<std::int64_t> rows;
};

TEST_P(MainClassSpaceTableViewCellTest, TheHiddenDeleteAsksFirstAndTellsTheDelegateTheRow) {
    test::UiDriver driver;
    driver.window()->addSubview(cell);
    auto listener = std::make_shared<DeleteListener>();
    cell->delegate = listener;
    cell->row = 6;
    cell->drawRectWithDynamic(makePost({{"content", "hi"}}));
    EXPECT_TRUE(cell->deleteBtn->isHidden());
    // A hidden button can't be tapped, so the handler is called directly. The first round is
    // cancelled and the second confirmed; the single 6 at the end proves that only the confirmed
    // one reached the delegate.
    cell->ClickDelete();
    ASSERT_TRUE(driver.tapText("返回"));
    EXPECT_TRUE(listener->rows.empty());
    cell->ClickDelete();
    ASSERT_TRUE(driver.findByText("你确定删除吗"));
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_EQ(listener->rows, (std::vector<std::int64_t>{6}));
}

TEST_P(MainClassSpaceTableViewCellTest, InlineCommentsStayWithinTheCommentsCarried) {
    // Measures the line as the cell shows it, name, colon and content, for the i-th record of
    // people.
    const auto commentLine = [&](int i) {
        return FontSizeUtil::sizeOfString_withFont_withWidth("评" + std::to_string(i) + ":好", ui::Font::system(15),
                                                              static_cast<int>(width() - 20))
            .height;
    };
    // Seven carried: five rows, the footer with its button, and room for it in the table.
    auto seven = makePost({{"commentnum", 7}, {"commentlist", people(7, "评")}});
    cell->drawRectWithDynamic(seven);
    ASSERT_TRUE(cell->replyTable);
    EXPECT_EQ(cell->replyTable->numberOfRows(0), 5);
    // Starts from the footer's 40; each of the five rows then adds its text height and 10.
    double expected = 40;
    for (int i = 0; i < 5; ++i) {
        expected += commentLine(i) + 10;
    }
    EXPECT_NEAR(cell->replyTable->frame().height(), expected, 1e-9);
    test::UiDriver driver;
    driver.window()->addSubview(cell);
    // No feed table sizes the cell here, so the test gives it the height that the drawing worked
    // out. The comment table is then laid out before the footer's button is tapped.
    cell->setFrame({0, 0, width(), cell->ClassCellHeight});
    std::shared_ptr<CSDynamicItem> expanded;
    cell->expandClick = [&](const std::shared_ptr<CSDynamicItem>& post) { expanded = post; };
    cell->replyTable->layoutSubviews();
    ASSERT_TRUE(driver.tapText("查看全部评论"));
    // Compares pointers: the block must receive the very post that was drawn, not an equal copy.
    EXPECT_EQ(expanded, seven);

    // Seven reported, three carried: the rows and the heights read only what is there.
    auto three = makePost({{"commentnum", 7}, {"commentlist", people(3, "评")}});
    // Makes sure the case is a real one: the post asks for five rows though it carries three, so
    // the cell itself has to limit them.
    ASSERT_EQ(three->iShowCommentNum, 5);
    cell->drawRectWithDynamic(three);
    EXPECT_EQ(cell->replyTable->numberOfRows(0), 3);
    // All three comments are shown and there is no footer, so the 40 is missing. Each row is its
    // text plus 10, with 2 more at the end, hence the 12.
    EXPECT_NEAR(cell->replyTable->frame().height(), commentLine(0) + 10 + commentLine(1) + 10 + commentLine(2) + 12,
                1e-9);
    // Rows count from 0, so 3 is the first one past the comments carried. It must give 0, not read
    // beyond the list.
    EXPECT_EQ(cell->heightForCommentRow(3), 0);
    // The table stands half a point below the praise line; the running bottom moves by the table's height.
    EXPECT_NEAR(cell->ClassCellHeight, cell->praiseList->frame().maxY() + cell->replyTable->frame().height() + 20,
                1e-9);

    three->collapseComments();
    cell->drawRectWithDynamic(three);
    EXPECT_EQ(cell->replyTable->numberOfRows(0), 3) << "the hide action is clamped too";
}

// Each comment row's label is as tall as the row the table gave it, for every post the cell shows in turn.
TEST_P(MainClassSpaceTableViewCellTest, CommentLabelsFollowTheirRowsFromPostToPost) {
    // The ASSERT macros return from the function they stand in, so this lambda returns nothing. A
    // failed one ends the check of that post, not the whole test.
    const auto labelsMatchRows = [&](const std::shared_ptr<CSDynamicItem>& post) {
        cell->drawRectWithDynamic(post);
        ASSERT_TRUE(cell->replyTable);
        const int rows = cell->replyTable->numberOfRows(0);
        ASSERT_GT(rows, 0);
        for (int row = 0; row < rows; ++row) {
            const auto shown =
                std::dynamic_pointer_cast<CommentTableViewCell>(cell->replyTable->cellForRow({0, row}));
            ASSERT_TRUE(shown) << row;
            // The text is built by the function that makes comment lines, so emotion codes in the
            // content are measured in the form that function gives them.
            const std::string line =
                classSpaceCommentLine(post->arrCommentList[static_cast<std::size_t>(row)]);
            const double measured = FontSizeUtil::sizeOfString_withFont_withWidth(
                                        line, ui::Font::system(15), static_cast<int>(width() - 30))
                                        .height;
            EXPECT_NEAR(shown->replyDetailLabel()->frame().height(), measured + 10, 1e-9) << line;
            EXPECT_NEAR(cell->heightForCommentRow(static_cast<std::size_t>(row)), measured + 10, 1e-9)
                << line;
        }
    };
    labelsMatchRows(makePost({{"commentnum", 2}, {"commentlist", people(2, "评")}}));
    // The same rows, now with lines long enough to wrap.
    nlohmann::json longer = people(2, "评");
    for (auto& comment : longer) {
        comment["content"] = std::string(40, 'w') + "[#谢谢]" + std::string(40, 'w');
    }
    // The long lines come second on purpose: a row label that kept its height from the short post
    // would be too low here and fail.
    labelsMatchRows(makePost({{"commentnum", 2}, {"commentlist", longer}}));
}

TEST_P(MainClassSpaceTableViewCellTest, TapsGoToTheBlocks) {
    // The value -1 starts the post as not praised, so the first clickLove reports on and the
    // second, on the same post, off.
    auto post = makePost({{"content", "hi"}, {"ispriased", -1}, {"content_type", 2}, {"imagelist", photos(2)}});
    std::vector<std::string> taps;
    cell->row = 4;
    cell->praisedClick = [&](std::int64_t row, bool praise) {
        taps.push_back("praise " + std::to_string(row) + (praise ? " on" : " off"));
    };
    // A touch on the comment button answers the post itself, so the flag is set and no comment is
    // passed along. Anything else is noted as a reply and fails the comparison.
    cell->commentClick = [&](std::int64_t row, bool isComment, std::optional<CSCommentItem> replied) {
        taps.push_back("comment " + std::to_string(row) + (isComment && !replied ? " post" : " reply"));
    };
    cell->imageClick = [&](const std::vector<std::string>& paths, std::size_t index, const CSDynamicItem&) {
        taps.push_back("image " + paths[index]);
    };
    cell->drawRectWithDynamic(post);
    cell->clickLove();
    cell->clickLove();
    cell->clickComment();
    cell->magnifyImage(1);
    // The image block gets the file names as the post carries them, small size and without a
    // server, together with the index of the photo touched.
    EXPECT_EQ(taps, (std::vector<std::string>{"praise 4 on", "praise 4 off", "comment 4 post", "image p1_small.jpg"}));
}

TEST_P(MainClassSpaceTableViewCellTest, ALinkInTheTextOpensItselfAndATouchElsewhereOpensThePost) {
    auto post = makePost({{"content", "看 http://a.cn/x 吧"}});
    std::vector<std::shared_ptr<CSDynamicItem>> detailsOpened;
    cell->showDetailClick = [&](const std::shared_ptr<CSDynamicItem>& shown) { detailsOpened.push_back(shown); };
    cell->drawRectWithDynamic(post);
    auto& label = *cell->contentLabel;
    // The rectangles of the link runs are read only after a layout pass; the check below stops the
    // test if there are none, before front() is called.
    label.layoutIfNeeded();
    ASSERT_FALSE(label.richTextRunRectDic().empty());
    const ui::Rect onLink = label.richTextRunRectDic().front().rect;
    const ui::Point link{onLink.midX(), onLink.midY()};

    label.touchesBegan_withEvent(link);
    label.touchesEnded_withEvent(link);
    EXPECT_EQ(os::URLOpener::shared().openedURLs(), (std::vector<std::string>{"http://a.cn/x"}));
    EXPECT_TRUE(detailsOpened.empty()) << "a touch on the address is the address's alone";

    // Two points from the left edge lies on the first character, ahead of the address but at the
    // same height, so only the horizontal position decides between opening the address and opening
    // the post.
    const ui::Point onText{2, onLink.midY()};
    label.touchesBegan_withEvent(onText);
    label.touchesEnded_withEvent(onText);
    EXPECT_EQ(detailsOpened, (std::vector<std::shared_ptr<CSDynamicItem>>{post}));
    // Still one address: the second touch opened the post and nothing else.
    EXPECT_EQ(os::URLOpener::shared().openedURLs().size(), 1u);
}

TEST(ClassSpacePraiserRangeTest, TheStretchRunsBetweenTheCommasRoundTheTouch) {
    // A range is a start and a length in UTF-16 units. The first line has nine units, with commas
    // at 2 and 4, so index 8 falls in the stretch from 5 to the end and index 9 is already
    // outside. Index 1 of the emoji line is the middle of a surrogate pair and still gives the
    // whole stretch of three.
    const struct {
        std::string line;
        std::size_t index;
        ui::TextRange range;
    } cases[] = {
        {"甲乙,丙,丁觉得赞", 0, {0, 2}},
        {"甲乙,丙,丁觉得赞", 2, {0, 2}},  // on a comma: the name before it
        {"甲乙,丙,丁觉得赞", 3, {3, 1}},
        {"甲乙,丙,丁觉得赞", 8, {5, 4}},  // the last name runs to the end
        {"甲乙,丙,丁觉得赞", 9, ui::TextRange::notFound()},
        {"甲乙,丙,丁觉得赞", ui::TextRange::kNotFound, ui::TextRange::notFound()},
        {"0人觉得赞", 1, {0, 5}},
        {"😀a,b", 4, {4, 1}},  // the emoji counts two units
        {"😀a,b", 1, {0, 3}},
        {"", 0, ui::TextRange::notFound()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classSpacePraiserRangeAt(c.line, c.index), c.range) << c.line << " @" << c.index;
    }
}

TEST_P(MainClassSpaceTableViewCellTest, ATouchOnThePraiseLineHighlightsTheNameUnderIt) {
    nlohmann::json praisers = nlohmann::json::array();
    for (const char* name : {"甲乙", "丙", "丁"}) {
        praisers.push_back({{"user_id", name}, {"user_name", name}});
    }
    cell->drawRectWithDynamic(makePost({{"praisedlist", praisers}}));
    // Fetches the label's text anew at each call, so it sees the present highlight even if the
    // whole attributed string has been replaced.
    const auto background = [&](std::size_t index) {
        return cell->praiseList->attributedText()->attributesAt(index).backgroundColor;
    };
    EXPECT_TRUE(cell->highlightedRange().isNotFound());

    cell->touchLabel_touchBeganAtIndex(1);
    EXPECT_EQ(cell->highlightedRange(), (ui::TextRange{0, 2}));
    EXPECT_EQ(background(0), ui::Color::red());
    EXPECT_EQ(background(1), ui::Color::red());
    EXPECT_FALSE(background(2)) << "the comma stays as it was";

    // Moving from 甲乙 to 丙 must clear the first highlight as well as set the second; at most one
    // name is marked at a time.
    cell->touchLabel_touchMovedAtIndex(3);
    EXPECT_EQ(cell->highlightedRange(), (ui::TextRange{3, 1}));
    EXPECT_FALSE(background(0));
    EXPECT_EQ(background(3), ui::Color::red());
    EXPECT_EQ(cell->praiseList->attributedText()->attributesAt(0).foregroundColor, ui::Color::rgb(13, 146, 221))
        << "names keep their colour";

    cell->touchLabel_touchEnded();
    EXPECT_TRUE(cell->highlightedRange().isNotFound());
    EXPECT_FALSE(background(3));

    // Index 6 is in the closing words, which belong to the last name's stretch, so 5 to 8 lights
    // up. The not-found index then clears it, just as the end of a touch does.
    cell->highlightWordContainingCharacterAtIndex(6);
    EXPECT_EQ(cell->highlightedRange(), (ui::TextRange{5, 4}));
    cell->highlightWordContainingCharacterAtIndex(ui::TextRange::kNotFound);
    EXPECT_TRUE(cell->highlightedRange().isNotFound());
    EXPECT_FALSE(background(6));
}

// What nothing in the feed calls still works when asked.
TEST_P(MainClassSpaceTableViewCellTest, TheSpareHelpersBuildAPlayablePictureAndConvertTexts) {
    cell->drawRectWithDynamic(makePost({{"content", "hi"}}));
    std::vector<std::size_t> magnified;
    cell->imageClick = [&](const std::vector<std::string>&, std::size_t index, const CSDynamicItem&) {
        magnified.push_back(index);
    };
    cell->createImageViewWithArray_withType({"http://h/v.jpg", "http://h/w.jpg"}, 2);
    EXPECT_TRUE(cell->infoView->subviews().empty()) << "only kind 1 has a picture";
    // Two addresses still give one picture, made from the first.
    cell->createImageViewWithArray_withType({"http://h/v.jpg", "http://h/w.jpg"}, 1);
    ASSERT_EQ(cell->infoView->subviews().size(), 1u);
    const auto picture = std::dynamic_pointer_cast<RemoteImageView>(cell->infoView->subviews()[0]);
    ASSERT_TRUE(picture && picture->imageURL());
    EXPECT_EQ(picture->imageURL()->absoluteString(), "http://h/v.jpg");
    EXPECT_EQ(picture->frame(), (ui::Rect{0, 0, 120, 120}));
    ASSERT_EQ(picture->subviews().size(), 1u);
    const auto play = std::dynamic_pointer_cast<ui::ImageView>(picture->subviews()[0]);
    ASSERT_TRUE(play);
    // The play mark is centred in the picture: (120 - 30) / 2 = 45 on both axes.
    EXPECT_EQ(play->frame(), (ui::Rect{45, 45, 30, 30}));
    EXPECT_EQ(play->image()->name(), "classroom_plus_play_image");
    ASSERT_EQ(picture->gestureRecognizers().size(), 1u);
    // A text post's drawing hid the area; whoever adds the picture decides when it shows.
    cell->infoView->setHidden(false);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::TapGestureRecognizer>(picture->gestureRecognizers()[0])
                    ->simulateTap({60, 60}));
    EXPECT_EQ(magnified, (std::vector<std::size_t>{0}));

    // A known emotion code becomes its number in brackets, while an unknown one stays as written,
    // so no text is lost.
    EXPECT_EQ(MainClassSpaceTableViewCell::returnAnalyzedString("好[#谢谢][#未知]"), "好[66][#未知]");
    auto label = ui::make<TQRichTextView>();
    MainClassSpaceTableViewCell::analyze_withContent("[#谢谢]了", *label);
    EXPECT_EQ(label->text(), "[66]了");
    // Each "_small" in a name is removed, not just the last one, and a name without it passes
    // unchanged. The order is kept, so an index into the small list fits the big one too.
    EXPECT_EQ(MainClassSpaceTableViewCell::getBigImageArrayWithSmallArray({"a_small.jpg", "b.jpg", "c_small_small.png"}),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.png"}));
}

// Each TEST_P above runs once per width. Another width needs only a further value here, as the
// expected sizes are computed from the parameter.
INSTANTIATE_TEST_SUITE_P(ScreenWidths, MainClassSpaceTableViewCellTest, ::testing::Values(320.0, 375.0));

}  // namespace
}  // namespace lumesca
