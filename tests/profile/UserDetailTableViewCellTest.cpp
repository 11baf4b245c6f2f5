#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "profile/PersonalDetailModel.h"
#include "profile/UserDetailTableViewCell.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

class UserDetailTableViewCellTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        model.encodeFromDictionary({{"accountID", "lumesca01"},
                                    {"email", "wang@school.test"},
                                    {"sex", "2"},
                                    {"phone", "13800000000"},
                                    {"name", "王老师"},
                                    {"students", {{{"id", "9001"}, {"name", "王小明"}}}}});
    }

    static std::size_t separatorsIn(const ui::View& content) {
        std::size_t count = 0;
        for (const auto& view : content.subviews()) {
            count += view->frame().height() == 0.5 ? 1 : 0;
        }
        return count;
    }

    PersonalDetailModel model;
    std::shared_ptr<UserDetailTableViewCell> cell = ui::make<UserDetailTableViewCell>();
};

TEST_F(UserDetailTableViewCellTest, OwnAndStrangerPagesOrderTheirRowsDifferently) {
    const std::tuple<int, const char*, const char*, const char*, const char*> rows[] = {
        {0, "手机号", "13800000000", "手机号", "13800000000"},
        {1, "帐号", "lumesca01", "帐号", "lumesca01"},
        {2, "邮箱", "wang@school.test", "性别", "女"},
        {3, "性别", "女", "邮箱", "wang@school.test"},
    };
    for (const auto& [row, ownLabel, ownValue, strangerLabel, strangerValue] : rows) {
        SCOPED_TRACE(row);
        cell->setUserDetailViewItem_currentIndexPath(model, {0, row});
        EXPECT_EQ(cell->cellName()->text(), ownLabel);
        EXPECT_EQ(cell->cellContent()->text(), ownValue);
        cell->setStrangerUserDetailViewItem_currentIndexPath(model, {0, row});
        EXPECT_EQ(cell->cellName()->text(), strangerLabel);
        EXPECT_EQ(cell->cellContent()->text(), strangerValue);
    }
}

// Each fill of a reused row used to add one more separator.
TEST_F(UserDetailTableViewCellTest, AReusedEditRowKeepsOneSeparator) {
    for (int fill = 0; fill < 3; ++fill) {
        cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {1, 0}, {}, {});
        cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(model, {2, 0}, {}, {});
    }
    EXPECT_EQ(separatorsIn(*cell->contentView()), 1u);
    EXPECT_EQ(cell->cellName()->text(), "孩子");
    EXPECT_EQ(cell->cellContentField()->text(), "王小明");
    EXPECT_FALSE(cell->cellContentField()->isEnabled());
}

TEST_F(UserDetailTableViewCellTest, DoneOnTheSexRowWritesThePickedWord) {
    cell->setEditUserViewItem_currentIndexPath_pickerDataDic_pickerViewDic(
        model, {1, 1}, {{"sexList", {"男", "女"}}}, {{"cellName", "sexList"}});
    EXPECT_EQ(cell->cellContentField()->tag(), UserDetailTableViewCell::kSexFieldTag);
    EXPECT_EQ(cell->cellContentField()->inputView(), cell->cellPickView());
    cell->cellPickView()->selectRow(1, 0, false);
    ui::Button done;
    cell->doneBarBtnAction(done);
    EXPECT_EQ(cell->cellContentField()->text(), "女");
}

}  // namespace
}  // namespace lumesca::test
