#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classspace/CSDynamicItem.h"
#include "classspace/MainClassSpaceTableViewCell.h"
#include "foundation/FontSizeUtil.h"
#include "media/AudioButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/TableView.h"
#include "support/ScopedConfig.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"

namespace lumesca {
namespace {

std::shared_ptr<CSDynamicItem> makePost(nlohmann::json json) {
    return std::make_shared<CSDynamicItem>(CSDynamicItem::initWithDic(json));
}

nlohmann::json photos(int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"i_image", "p" + std::to_string(i) + "_small.jpg"}});
    }
    return list;
}

nlohmann::json people(int count, const char* prefix) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"user_id", i}, {"user_name", prefix + std::to_string(i)}, {"c_id", std::to_string(i)},
                        {"content", "好"}});
    }
    return list;
}

class MainClassSpaceTableViewCellTest : public test::UiFixture, public ::testing::WithParamInterface<double> {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui::Screen::main().set(GetParam(), 568);
        cell = ui::make<MainClassSpaceTableViewCell>();
    }
    double width() const { return GetParam(); }
    // The praise line's height for a post of no praisers, and the running bottom it leaves.
    double emptyPraiseHeight() const {
        return FontSizeUtil::sizeOfString_withFont_withWidth("0人觉得赞", ui::Font::system(15),
                                                              static_cast<int>(width() - 37))
                   .height +
               10;
    }

    test::ScopedConfig config{{{"servers", {{"terminalGateway", "gw.test"}, {"classSpaceMedia", "media.test"}}}}};
    std::shared_ptr<MainClassSpaceTableViewCell> cell;
};

TEST_P(MainClassSpaceTableViewCellTest, TextlessAndVoicePostsPlaceTheirButtons) {
    cell->drawRectWithDynamic(makePost({{"content", ""}, {"content_type", 1}}));
    EXPECT_EQ(cell->loveButton->frame(), (ui::Rect{width() - 130, 50, 50, 16}));
    EXPECT_EQ(cell->loveButton->title(ui::ControlState::Normal), "赞");
    EXPECT_EQ(cell->commentButton->frame().x(), width() - 80);
    EXPECT_EQ(cell->commentButton->title(ui::ControlState::Normal), "评论");
    const double praiseTop = 66 + 15 + 0.5 + 10;
    EXPECT_DOUBLE_EQ(cell->ClassCellHeight, praiseTop + emptyPraiseHeight() + 10 + 20);
    EXPECT_EQ(cell->praiseList->text(), "0人觉得赞");

    cell->drawRectWithDynamic(
        makePost({{"content", "voice/a.spx"}, {"content_type", 3}, {"praisednum", 3}, {"ispriased", 0}}));
    EXPECT_FALSE(cell->audioBtn->isHidden());
    EXPECT_EQ(cell->audioBtn->frame(), (ui::Rect{30, 55, 60, 30}));
    EXPECT_EQ(cell->loveButton->frame().y(), 90);
    EXPECT_EQ(cell->loveButton->title(ui::ControlState::Normal), "3");
    EXPECT_TRUE(cell->loveButton->isSelected()) << "0 marks a post the user praised";
    EXPECT_TRUE(cell->contentLabel->text().empty());
}

TEST_P(MainClassSpaceTableViewCellTest, PhotoGridsTakeTheirRowsAndCaption) {
    const double column = (width() - 30) / 3;
    const double row = 0.76 * column;
    struct Case {
        int count;
        int type;
        double areaHeight;
        std::string caption;
    };
    const Case cases[] = {
        {1, 0, 0.76 * (width() - 20) + 28, "上传了1张照片"},
        {4, 2, 2 * row + 5 + 28, "上传了4张照片到《班级相册》"},
        {9, 4, 3 * row + 10 + 28, "上传了9张照片"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        cell->drawRectWithDynamic(makePost({{"content", ""}, {"content_type", 2}, {"type", c.type},
                                            {"imagelist", photos(c.count)}}));
        EXPECT_FALSE(cell->infoView->isHidden());
        EXPECT_NEAR(cell->infoView->frame().height(), c.areaHeight, 1e-9);
        EXPECT_EQ(cell->infoView->frame().y(), 50);
        const auto& subviews = cell->infoView->subviews();
        ASSERT_EQ(subviews.size(), static_cast<std::size_t>(c.count) + 1);
        EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(subviews.back())->text(), c.caption);
        const auto last = std::dynamic_pointer_cast<RemoteImageView>(subviews[static_cast<std::size_t>(c.count) - 1]);
        ASSERT_TRUE(last && last->imageURL());
        EXPECT_EQ(last->imageURL()->absoluteString(),
                  (c.type == 4 ? "http://media.test:8080/quinta/p" : "http://gw.test:8080/Tarnwell_share/p") +
                      std::to_string(c.count - 1) + "_small.jpg");
        EXPECT_NEAR(cell->loveButton->frame().y(), 50 + c.areaHeight + 5, 1e-9);
    }
}

TEST_P(MainClassSpaceTableViewCellTest, ThePraiseLineNamesTenAtMost) {
    const struct {
        int praisers;
        std::string tail;
    } cases[] = {{1, "赞0觉得赞"}, {10, "赞9觉得赞"}, {11, "赞9等11人觉得赞"}};
    for (const auto& c : cases) {
        const auto post = makePost({{"praisedlist", people(c.praisers, "赞")}});
        const std::string line = classSpacePraiseLineText(*post);
        EXPECT_TRUE(line.ends_with(c.tail)) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), std::min(c.praisers, 10) - 1) << line;
    }
    const auto coloured = classSpacePraiseLine(*makePost({{"praisedlist", people(2, "赞")}}));
    const auto nameColour = ui::Color::rgb(13, 146, 221);
    EXPECT_EQ(coloured.attributesAt(0).foregroundColor, nameColour);
    EXPECT_EQ(coloured.attributesAt(2).foregroundColor, std::nullopt) << "the comma keeps the label's grey";
    EXPECT_EQ(coloured.attributesAt(3).foregroundColor, nameColour);
    EXPECT_EQ(coloured.attributesAt(5).foregroundColor, std::nullopt);
}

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
    cell->ClickDelete();
    ASSERT_TRUE(driver.tapText("返回"));
    EXPECT_TRUE(listener->rows.empty());
    cell->ClickDelete();
    ASSERT_TRUE(driver.findByText("你确定删除吗"));
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_EQ(listener->rows, (std::vector<std::int64_t>{6}));
}

TEST_P(MainClassSpaceTableViewCellTest, InlineCommentsStayWithinTheCommentsCarried) {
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
    double expected = 40;
    for (int i = 0; i < 5; ++i) {
        expected += commentLine(i) + 10;
    }
    EXPECT_NEAR(cell->replyTable->frame().height(), expected, 1e-9);
    test::UiDriver driver;
    driver.window()->addSubview(cell);
    cell->setFrame({0, 0, width(), cell->ClassCellHeight});
    std::shared_ptr<CSDynamicItem> expanded;
    cell->expandClick = [&](const std::shared_ptr<CSDynamicItem>& post) { expanded = post; };
    cell->replyTable->layoutSubviews();
    ASSERT_TRUE(driver.tapText("查看全部评论"));
    EXPECT_EQ(expanded, seven);

    // Seven reported, three carried: the rows and the heights read only what is there.
    auto three = makePost({{"commentnum", 7}, {"commentlist", people(3, "评")}});
    ASSERT_EQ(three->iShowCommentNum, 5);
    cell->drawRectWithDynamic(three);
    EXPECT_EQ(cell->replyTable->numberOfRows(0), 3);
    EXPECT_NEAR(cell->replyTable->frame().height(), commentLine(0) + 10 + commentLine(1) + 10 + commentLine(2) + 12,
                1e-9);
    EXPECT_EQ(cell->heightForCommentRow(3), 0);
    // The table stands half a point below the praise line; the running bottom moves by the table's height.
    EXPECT_NEAR(cell->ClassCellHeight, cell->praiseList->frame().maxY() + cell->replyTable->frame().height() + 20,
                1e-9);

    three->collapseComments();
    cell->drawRectWithDynamic(three);
    EXPECT_EQ(cell->replyTable->numberOfRows(0), 3) << "the hide action is clamped too";
}

TEST_P(MainClassSpaceTableViewCellTest, TapsGoToTheBlocks) {
    auto post = makePost({{"content", "hi"}, {"ispriased", -1}, {"content_type", 2}, {"imagelist", photos(2)}});
    std::vector<std::string> taps;
    cell->row = 4;
    cell->praisedClick = [&](std::int64_t row, bool praise) {
        taps.push_back("praise " + std::to_string(row) + (praise ? " on" : " off"));
    };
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
    EXPECT_EQ(taps, (std::vector<std::string>{"praise 4 on", "praise 4 off", "comment 4 post", "image p1_small.jpg"}));
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, MainClassSpaceTableViewCellTest, ::testing::Values(320.0, 375.0));

}  // namespace
}  // namespace lumesca
