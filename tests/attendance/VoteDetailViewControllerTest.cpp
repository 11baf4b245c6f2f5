/*
 * Shows who voted for one option and checks the rows against the voters handed in. The fixture
 * sets up its own navigation controller as the driver's root; the tests give a screen its option,
 * push it and read the table's cells. The option goes in before the push, so the screen has it
 * when it appears. Two tests use the plain voter list, and the last uses the variant for votes
 * against, which fills its list up with sample entries.
 */
#include <gtest/gtest.h>

#include "attendance/VoteDetailTableViewCell.h"
#include "attendance/VoteDetailViewController.h"
#include "attendance/VoteForDisagreeViewController.h"
#include "homeschool/MessageDetailVoteJsonHomeAndSchoolDTO.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

class VoteDetailViewControllerTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        driver.setRoot(navigation);
    }

    void TearDown() override {
        // The screens are let go and the work this leaves behind is run while the base fixture is
        // still up, so nothing of it is pending when that is torn down.
        driver.setRoot(nullptr);
        runPending();
        UiFixture::TearDown();
    }

    static std::shared_ptr<MessageDetailVoteJsonPersonHomeAndSchoolDTO> voter(const std::string& name,
                                                                             const std::string& picture) {
        auto person = std::make_shared<MessageDetailVoteJsonPersonHomeAndSchoolDTO>();
        person->userName = name;
        person->picture = picture;
        return person;
    }

    std::shared_ptr<VoteDetailTableViewCell> row(const VoteDetailViewController& screen, int index) const {
        // Cells come from layout, so it is run first; a row asked for right after a push might
        // otherwise not be there yet.
        driver.window()->layoutIfNeeded();
        return std::dynamic_pointer_cast<VoteDetailTableViewCell>(screen.voteDetailTableView()->cellForRow({0, index}));
    }

    UiDriver driver;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(VoteDetailViewControllerTest, ListsTheOptionsVotersInServerOrderUnderItsText) {
    auto option = std::make_shared<MessageDetailVoteJsonHomeAndSchoolDTO>();
    option->voteContent = "周六春游";
    option->userList = {voter("王妈妈", ""), voter("李爸爸", "not a url")};
    auto screen = ui::ClassRegistry::shared().createController("VoteDetailViewController");
    // The registry hands back a general controller, so the entry interface is reached by a checked
    // cast, without naming the concrete screen class.
    auto* entry = dynamic_cast<VoteViewControllerEntry*>(screen.get());
    ASSERT_TRUE(entry);
    entry->setMessageDetailVoteJsonHomeAndSchoolDto(option);
    // The voters are passed separately from the option: the heading comes from the option's text,
    // the rows from this list.
    entry->setVoteForAgree(option->userList);
    navigation->pushViewController(screen, false);
    runPending();

    const auto& detail = dynamic_cast<VoteDetailViewController&>(*screen);
    EXPECT_TRUE(driver.findByText("投票详情"));
    EXPECT_EQ(detail.titleLittle()->text(), "周六春游");
    ASSERT_EQ(detail.voteDetailTableView()->numberOfRows(0), 2);
    EXPECT_EQ(row(detail, 0)->userName->text(), "王妈妈");
    EXPECT_EQ(row(detail, 1)->userName->text(), "李爸爸");
    // One voter has no picture and the other has text that is no usable address. Both fall back to
    // the default head image.
    for (int index : {0, 1}) {
        EXPECT_EQ(row(detail, index)->userImg->image()->name(), "defaultHeadImage");
    }
}

TEST_F(VoteDetailViewControllerTest, AnOptionWithoutVotersShowsAnEmptyList) {
    auto option = std::make_shared<MessageDetailVoteJsonHomeAndSchoolDTO>();
    option->voteContent = "不去";
    auto screen = ui::make<VoteDetailViewController>();
    screen->setMessageDetailVoteJsonHomeAndSchoolDto(option);
    // With no voters the table has no rows, but the heading still shows the option's text.
    screen->setVoteForAgree({});
    navigation->pushViewController(screen, false);
    runPending();
    EXPECT_EQ(screen->voteDetailTableView()->numberOfRows(0), 0);
    EXPECT_EQ(screen->titleLittle()->text(), "不去");
}

// Rows past the option's voters come from the sample list and show its entries, never a voter that is not
// there.
TEST_F(VoteDetailViewControllerTest, TheDisagreeVariantShowsTheSampleEntriesPastTheOptionsVoters) {
    auto option = std::make_shared<MessageDetailVoteJsonHomeAndSchoolDTO>();
    option->userList = {voter("王妈妈", "")};
    auto screen = ui::ClassRegistry::shared().createController("VoteForDisagreeViewController");
    auto& disagree = dynamic_cast<VoteForDisagreeViewController&>(*screen);
    // Only the option is given and no list of voters, unlike in the tests above.
    disagree.setMessageDetailVoteJsonHomeAndSchoolDto(option);
    navigation->pushViewController(screen, false);
    runPending();
    // The option's text was never set, so this heading comes from the screen itself.
    EXPECT_EQ(disagree.titleLittle()->text(), "不同意");
    driver.window()->layoutIfNeeded();
    // One voter still makes five rows. Row 0 is that voter, and row 3 lies past the option's list,
    // so it shows entry 3 of voteForAgree(), with the same index and no shift.
    ASSERT_EQ(disagree.voteDetailTableView()->numberOfRows(0), 5);
    EXPECT_EQ(row(disagree, 0)->userName->text(), "王妈妈");
    const auto sample = row(disagree, 3);
    EXPECT_EQ(sample->userName->text(), disagree.voteForAgree()[3]->userName);
    // Two empty names would also be equal, so the name has to be checked for being there at all.
    EXPECT_FALSE(sample->userName->text().empty());
    // Not the defaultHeadImage a voter without a usable picture gets, so the image also tells a
    // sample row from a real one.
    EXPECT_EQ(sample->userImg->image()->name(), "login_default_user_Image");
}

}  // namespace
}  // namespace lumesca::test
