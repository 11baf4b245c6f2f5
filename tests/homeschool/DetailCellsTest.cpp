/*
 * Feeds records built from JSON to the detail cell and reads back the frames, texts, tags and
 * hidden flags of its subviews. The checks follow each call directly, so the cell has to finish
 * its layout inside the call. Expected sizes are worked out from the main screen's width and hold
 * on any device size.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MessageDetailFixture.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Starts from a default record and fills it from the given fields, so a key left out stands for a
// value the server never sent.
MessageDetailHomeAndSchoolDTO detailCellsRecord(const json& fields) {
    MessageDetailHomeAndSchoolDTO record;
    record.encodeFromDictionary(fields);
    return record;
}

class DetailCellsTest : public MessageDetailFixture {
  protected:
    // Makes a new cell on each call; a test about reuse must hold on to one and fill it twice.
    std::shared_ptr<CommentDetailTableViewCell> cell() {
        return ui::make<CommentDetailTableViewCell>(ui::TableViewCellStyle::Default, "cell");
    }
};

// The green bar takes read / (read + unread) of the width, or half when both counts are zero or
// absent. On a 320-point screen, 3 read and 1 unread give a bar of 220 split into 165 and 55. The
// fixed layout has a bar of 280 and always splits it 168 to 112, while its label still shows the
// real count.
TEST_F(DetailCellsTest, ProportionBarsSplitByTheCountsOrAtAFixedSixtyForty) {
    struct Case {
        const char* name;
        json fields;
        bool fixedSplit;
        double greenShare;
        const char* leftCount;
    };
    const Case cases[] = {
        {"nothing read yet", {{"readNum", "0"}, {"unReadNum", "0"}}, false, 0.5, "0"},
        {"three of four read", {{"readNum", "3"}, {"unReadNum", "1"}}, false, 0.75, "3"},
        {"counts never sent", json::object(), false, 0.5, "0"},
        {"fixed split", {{"readNum", "3"}, {"unReadNum", "1"}}, true, 0.6, "3"},
    };
    const double width = ui::Screen::main().width();
    for (const auto& c : cases) {
        const auto row = cell();
        const auto record = detailCellsRecord(c.fields);
        if (c.fixedSplit) {
            row->creatNotificationDetailReadWriteStateCell_MessageDetail({0, 0}, record);
        } else {
            row->creatCommentDetailReadWriteStateCell_MessageDetail({0, 0}, record);
        }
        const double bar = c.fixedSplit ? width - 40 : width - 100;
        EXPECT_NEAR(row->readedImageView()->frame().width(), c.greenShare * bar, 1e-3) << c.name;
        // The unread part starts exactly where the green part ends, so the two fill the bar with
        // no gap or overlap.
        EXPECT_NEAR(row->unReadImageView()->frame().x(), c.greenShare * bar, 1e-3) << c.name;
        EXPECT_NEAR(row->unReadImageView()->frame().width(), (1 - c.greenShare) * bar, 1e-3) << c.name;
        EXPECT_EQ(row->readedNumberLabel()->text(), c.leftCount) << c.name;
    }
    const auto reply = cell();
    // Index {1, 1} with reply counts takes the same method to its reply wording, in place of the
    // read state used above.
    reply->creatCommentDetailReadWriteStateCell_MessageDetail({1, 1}, detailCellsRecord({{"replyNum", "1"}, {"unReplyNum", "3"}}));
    EXPECT_EQ(reply->sendPersonLabel()->text(), "客户端回复");
    EXPECT_EQ(reply->readedYesLabel()->text(), "已回复");
    EXPECT_EQ(reply->replyDetailLabel()->text(), "详情");
}

TEST_F(DetailCellsTest, TheTimedSendLineShowsOnlyForARealTime) {
    struct Case {
        const char* presend;
        double height;
    };
    // A single space counts as no time, just like an empty string. A real time adds 30 to the row
    // height of 60.
    for (const Case& c : {Case{"2016-05-04 08:00", 90}, Case{" ", 60}, Case{"", 60}}) {
        const auto record = detailCellsRecord({{"recvName", "一班"}, {"presendTime", c.presend}});
        EXPECT_EQ(CommentDetailTableViewCell::sendPersonRowHeight(&record), c.height) << "'" << c.presend << "'";
        const auto row = cell();
        row->creatCommentDetailSendPersonCellItem(record);
        EXPECT_EQ(row->sendPersonLabel()->text(), "收件人:一班");
        // The height comes from a static method and the label from the cell itself; the two must
        // agree, or the line would be cut off or leave a blank strip.
        EXPECT_EQ(row->readedNumberLabel()->isHidden(), c.height == 60);
    }
    // With no record at all the height falls back to the minimum.
    EXPECT_EQ(CommentDetailTableViewCell::contentRowHeight(nullptr), 60) << "short text still gets 60";
}

TEST_F(DetailCellsTest, AReusedPhotoGridShowsOnlyItsNewPhotosWithTheirOwnTags) {
    const auto grid = cell();
    grid->creatDetailImageCell_imageArr_MessageDetail({0, 0}, {}, detailCellsRecord({{"msgAttachment", attachments(8)}}));
    ASSERT_EQ(grid->photoButtons().size(), 8u);
    // The same cell is filled again, as a table does when it recycles rows.
    grid->creatDetailImageCell_imageArr_MessageDetail({0, 0}, {}, detailCellsRecord({{"msgAttachment", attachments(2)}}));
    ASSERT_EQ(grid->photoButtons().size(), 2u);
    // Counting subviews catches old buttons that were dropped from photoButtons but left on
    // screen.
    EXPECT_EQ(grid->proportionBackground()->subviews().size(), 2u) << "the earlier photos' buttons are gone";
    EXPECT_EQ(grid->photoButtons()[1]->tag(), 1);
    // At a width of 320 a thumbnail is (320 - 80) / 4 = 60 wide, and the expected height is 2 *
    // 0.75 * 60 + 30 = 120.
    const double thumbnail = (ui::Screen::main().width() - 80) / 4;
    EXPECT_DOUBLE_EQ(grid->proportionBackground()->frame().height(), 2 * 0.75 * thumbnail + 30);
}

TEST_F(DetailCellsTest, APhotoShowsThePlaceholderUntilItComesAndOneWithoutAnAddressIsAnEmptyButton) {
    const auto grid = cell();
    const json photos = json::array({{{"attachmentType", "0"}, {"attachmentUrl", servers.downloads.url("/missing.jpg")}},
                                     {{"attachmentType", "0"}, {"attachmentUrl", ""}}});
    grid->creatDetailImageCell_imageArr_MessageDetail({0, 0}, {}, detailCellsRecord({{"msgAttachment", photos}}));
    ASSERT_EQ(grid->photoButtons().size(), 2u);
    // The picture is the button's last subview, so adding another view on top of it would break
    // this lookup.
    const auto picture = std::dynamic_pointer_cast<ui::ImageView>(grid->photoButtons()[0]->subviews().back());
    ASSERT_TRUE(picture && picture->image());
    EXPECT_EQ(picture->image()->name(), CommentDetailTableViewCell::kPlaceholderImageName);
    // Without an address the picture is hidden but the button stays, which keeps each tag equal to
    // the photo's place in the attachment list.
    EXPECT_TRUE(grid->photoButtons()[1]->subviews().back()->isHidden());
    EXPECT_EQ(grid->photoButtons()[1]->tag(), 1) << "still tappable, reporting its own index";
}

}  // namespace
}  // namespace lumesca::test
