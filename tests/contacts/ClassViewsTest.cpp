/*
 * Checks two contact views by tapping their buttons and reading what they report: a class header
 * that flips its section open and closed, and a picker that offers classes as buttons. Both call a
 * delegate, for which the tests supply a listener that appends what it hears to a vector, so the
 * order and the number of calls show. The listener is assigned before the first tap. The views get
 * explicit frames, while the picker's button width follows the screen.
 */
#include <gtest/gtest.h>

#include "contacts/ClassContactHeaderView.h"
#include "contacts/SelectContactSubCategoryView.h"
#include "foundation/ADTIMGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "support/UiFixture.h"
#include "widgets/ClassIconImageView.h"

namespace lumesca::test {
namespace {

// The members are blank contacts: only their number matters, as in the 23人 of the header's text.
std::shared_ptr<ADTIMGroup> classOf(const std::string& name, std::size_t members) {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strGroupName = name;
    for (std::size_t i = 0; i < members; ++i) {
        group->m_arrMember.push_back(std::make_shared<ADTIMContacter>());
    }
    return group;
}

struct HeaderListener : ClassContactHeaderViewViewDelegate {
    void setRowsViewZoomWithHeader(ClassContactHeaderView& header) override { opened.push_back(header.isOpen()); }
    std::vector<bool> opened;
};

struct PickListener : SelectContactSubCategoryViewDelegate {
    void onSelectedGroup(const std::shared_ptr<ADTIMGroup>& group) override { picked.push_back(group->m_strGroupName); }
    std::vector<std::string> picked;
};

using ClassViewsTest = UiFixture;

TEST_F(ClassViewsTest, AClassHeaderShowsTheClassAndTogglesItsSection) {
    auto listener = std::make_shared<HeaderListener>();
    auto header = ui::make<ClassContactHeaderView>(ui::Rect{0, 0, 320, ClassContactHeaderView::kHeight});
    header->m_delegate = listener;
    header->setHeaderData_withSection(classOf("三班", 23), 4);
    EXPECT_EQ(header->m_groupDes()->text(), "三班(23人)");
    EXPECT_EQ(header->m_groupDes()->textColor(), ui::Color::green());
    EXPECT_EQ(header->currentSection(), 4);

    header->btn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    header->btn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The first tap reports false and the second true, so a new header counts as open.
    EXPECT_EQ(listener->opened, (std::vector<bool>{false, true}));
}

TEST_F(ClassViewsTest, AHeaderGivenSomethingElseOnlyChangesItsBackground) {
    auto header = ui::make<ClassContactHeaderView>(ui::Rect{0, 0, 320, ClassContactHeaderView::kHeight});
    header->setHeaderData_withSection(std::string("not a class"), 2);
    EXPECT_TRUE(header->m_groupDes()->text().empty());
    EXPECT_EQ(header->currentSection(), 0);
    // The header holds no class and no delegate here, and the click must still flip its state.
    header->selfCliceked();
    EXPECT_FALSE(header->isOpen());
}

TEST_F(ClassViewsTest, TheClassPickerLaysOutFourALineAndReportsThePick) {
    Groups groups;
    for (int i = 0; i < 7; ++i) {
        groups.push_back(classOf(std::to_string(i + 1) + "班", 0));
    }
    auto parent = ui::make<ui::View>(ui::Screen::main().bounds());
    auto listener = std::make_shared<PickListener>();
    auto picker = ui::make<SelectContactSubCategoryView>(ui::Rect{0, 0, 375, 300}, groups, 5);
    picker->m_delegate = listener;
    parent->addSubview(picker);

    const double width = std::floor((ui::Screen::main().width() - 100) / 4);
    // A button's tag is its place in the groups, so tag 4 is the fifth class, the first on the
    // second line.
    const auto fifth = std::dynamic_pointer_cast<ui::Button>(picker->scrollView()->viewWithTag(4));
    const auto sixth = std::dynamic_pointer_cast<ui::Button>(picker->scrollView()->viewWithTag(5));
    ASSERT_TRUE(fifth && sixth);
    EXPECT_EQ(fifth->frame(), (ui::Rect{20, 70, width, 30}));
    // The 5 given to the constructor makes tag 5 the current class, which the border colour shows.
    EXPECT_EQ(sixth->borderColor(), ui::Color::rgb(53, 195, 169));
    EXPECT_EQ(fifth->borderColor(), ui::Color::rgb(227, 225, 221));
    EXPECT_DOUBLE_EQ(picker->scrollView()->contentSize().height, 120);

    sixth->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(listener->picked, std::vector<std::string>{"6班"});
    // A pick also takes the picker off its parent.
    EXPECT_FALSE(picker->superview());
}

}  // namespace
}  // namespace lumesca::test
