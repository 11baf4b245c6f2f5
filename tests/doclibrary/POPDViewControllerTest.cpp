/*
 * Checks the grouped menu through its table: each section starts as a single group row, a tap on
 * that row opens or closes it, and a tap on a subject closes the section and tells the delegate.
 * The test taps rows as a user would, then reads row counts, cells and the delegate's list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "doclibrary/POPDCell.h"
#include "doclibrary/POPDViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

// Keeps every reported path in order, so a test can tell a missing report from a repeated one.
struct RecordingMenuDelegate : POPDDelegate {
    void didSelectRowAtIndexPath(const ui::IndexPath& indexPath) override { chosen.push_back(indexPath); }
    std::vector<ui::IndexPath> chosen;
};

class POPDViewControllerTest : public UiFixture {};

TEST_F(POPDViewControllerTest, ASectionOpensOnATapAndASubjectClosesItAndIsReported) {
    const nlohmann::json sections = {
        {{"grade_name", "小学"}, {"subjects", {{{"name", "语文"}}, {{"name", "数学"}}}}},
        {{"grade_name", "初中"}, {"subjects", {{{"name", "物理"}}}}},
    };
    const auto menu = ui::make<POPDViewController>(sections);
    const auto delegate = std::make_shared<RecordingMenuDelegate>();
    menu->setDelegate(delegate);
    menu->view();
    const auto table = menu->tableView();
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 1) << "closed: the group row only";

    ASSERT_TRUE(table->tapRow(ui::IndexPath{0, 0}));
    // The group row plus its two subjects. The group stays at row 0 and the subjects follow from
    // row 1, which puts "数学" at row 2.
    EXPECT_EQ(table->numberOfRows(0), 3);
    const auto subject = std::dynamic_pointer_cast<POPDCell>(table->cellForRow(ui::IndexPath{0, 2}));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->labelText()->text(), "数学");
    EXPECT_TRUE(subject->accImageView()->isHidden());
    const auto group = std::dynamic_pointer_cast<POPDCell>(table->cellForRow(ui::IndexPath{0, 0}));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->labelText()->text(), "小学");
    EXPECT_FALSE(group->accImageView()->isHidden());

    ASSERT_TRUE(table->tapRow(ui::IndexPath{0, 2}));
    EXPECT_EQ(table->numberOfRows(0), 1);
    ASSERT_EQ(delegate->chosen.size(), 1u);
    // The reported path is the one the subject had while the section was open, although the closed
    // section now has only row 0.
    EXPECT_EQ(delegate->chosen.front(), (ui::IndexPath{0, 2}));

    ASSERT_TRUE(table->tapRow(ui::IndexPath{1, 0}));
    ASSERT_TRUE(table->tapRow(ui::IndexPath{1, 0}));
    EXPECT_EQ(table->numberOfRows(1), 1) << "the group row closes its section";
    EXPECT_EQ(delegate->chosen.size(), 1u) << "and reports nothing";
}

}  // namespace
}  // namespace lumesca::test
