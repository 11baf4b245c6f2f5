/*
 * Checks the two coaching pages, single-subject and deciphering, which share the getComboPager
 * command but send different types. Each test scripts the reply, opens the page by its registered
 * class name and waits until the reply has been shown. It then taps a subject and checks which
 * page comes on top. The last test covers refusals, where the result code decides whether the page
 * stays or closes itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CourseShopFixture.h"
#include "courseshop/DecipheringMainViewController.h"
#include "courseshop/KXCourseViewController.h"
#include "courseshop/KXTableViewController.h"
#include "courseshop/SingleCoachViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screens/MainCollectionCell.h"

namespace lumesca {
namespace {

// Subject i gets res_id 70 + i and the name 课程i, so the item tapped can be recognised by the id
// the next page receives: item 1 is 71.
nlohmann::json coachReply(int subjects) {
    auto resources = nlohmann::json::array();
    for (int index = 0; index < subjects; ++index) {
        resources.push_back(
            {{"res_id", 70 + index}, {"res_name", "课程" + std::to_string(index)}, {"subject", "数学"}});
    }
    return {{"result", "1"},
            {"resources", resources},
            {"pic_path", "http://i/banner.jpg"},
            {"introduce", "母题讲解"},
            {"recommendations", {{{"res_id", 9}, {"res_name", "推荐"}, {"res_author", "甲"}}}}};
}

class SingleCoachViewControllerTest : public test::CourseShopFixture {
  protected:
    // Creates the page through the class registry instead of its constructor, so the test also
    // proves that the page is registered under this name with a matching type.
    template <class Page>
    std::shared_ptr<Page> openByName(const char* name) {
        auto page = ui::ClassRegistry::shared().create<Page>(name);
        EXPECT_TRUE(page) << name;
        push(page);
        return page;
    }
};

TEST_F(SingleCoachViewControllerTest, CoachingSubjectsOpenTheirCourses) {
    answer("getComboPager", coachReply(5));
    answer("getCombo", {{"result", "1"}, {"id", 70}});
    const auto page = openByName<SingleCoachViewController>("SingleCoachViewController");
    EXPECT_EQ(page->title(), "单科辅导");
    // infoView is null until the reply has been handled, so waiting for it makes the checks below
    // see the filled page.
    ASSERT_TRUE(waitUntil([&] { return page->infoView() != nullptr; }));
    EXPECT_EQ(calls("getComboPager").front().field("type"), "1");
    ASSERT_EQ(page->arrItems().size(), 5U);
    // One row is about one item high and two rows are at least two, so a limit of 1.5 items tells
    // them apart without fixing the spacing.
    const auto& grid = *page->collectionView();
    EXPECT_GT(grid.frame().height(), grid.frameForItem({0, 0}).height() * 1.5)
        << "five subjects take two rows";
    const auto cell = std::dynamic_pointer_cast<MainCollectionCell>(grid.cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labTitle()->text(), "课程0");
    ASSERT_TRUE(cell->emotionImageView()->image());
    EXPECT_EQ(cell->emotionImageView()->image()->name(), "kx_subject_math") << "the shipped subject icon";
    EXPECT_FALSE(page->infoView()->btnParam()->isHidden());
    // "更多>" is right-aligned: it ends at its button's right edge.
    const auto moreButton = page->infoView()->btnParam();
    // Layout has to run first, or the label's frame may not match its text yet. The frame is in
    // the button's own coordinates, hence the comparison with the width of its bounds.
    moreButton->layoutIfNeeded();
    EXPECT_EQ(moreButton->titleLabel()->text(), "更多>");
    EXPECT_EQ(moreButton->titleLabel()->frame().maxX(), moreButton->bounds().width());

    ASSERT_TRUE(page->collectionView()->tapItem({0, 1}));
    const auto course = std::dynamic_pointer_cast<KXCourseViewController>(top());
    ASSERT_TRUE(course);
    EXPECT_EQ(course->title(), "课程1");
    EXPECT_EQ(course->resId(), "71");
    // The course page is popped without animation, so the coaching page is on top again before its
    // "more" handler is called directly.
    navigation->popViewController(false);
    page->TouchUpRightBtnofView(0);
    const auto more = std::dynamic_pointer_cast<KXTableViewController>(top());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->tableStyle(), KXTableViewController::kMoreStyle);
}

// This page asks with type 3 and hides the "more" button that the single-subject page shows.
TEST_F(SingleCoachViewControllerTest, DecipheringSendsOneTypeThreeRequestAndOpensBundles) {
    answer("getComboPager", coachReply(2));
    const auto page = openByName<DecipheringMainViewController>("DecipheringMainViewController");
    EXPECT_EQ(page->title(), "解密母题");
    ASSERT_TRUE(waitUntil([&] { return page->infoView() != nullptr; }));
    // A second of extra time lets a repeated request show up before the calls are counted.
    driver->advance(1);
    const auto sent = calls("getComboPager");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].field("type"), "3");
    EXPECT_EQ(page->labDescContent()->attributedText()->string(), "[资源简介]母题讲解");
    EXPECT_TRUE(page->infoView()->btnParam()->isHidden());
    ASSERT_TRUE(page->collectionView()->tapItem({0, 1}));
    // The title shows what was handed over: 71 is the res_id of item 1, and 3 equals the type sent
    // in the request.
    EXPECT_EQ(top()->title(), "KXMutiViewController 71,3");
}

// Both replies are refusals that show their "desc" text. Result "0" leaves the page open, while -2
// closes it one second after the text appears.
TEST_F(SingleCoachViewControllerTest, DecipheringClosesOnlyOnMinusTwoASecondLater) {
    answer("getComboPager", {{"result", "0"}, {"desc", "稍后再试"}});
    auto stays = openByName<DecipheringMainViewController>("DecipheringMainViewController");
    ASSERT_TRUE(waitForText("稍后再试"));
    // Two seconds is twice the closing delay, so a page that was going to close would be gone by
    // now.
    driver->advance(2);
    EXPECT_EQ(top(), stays);
    navigation->popViewController(false);
    // The first page is popped and let go before the reply changes, so the second half starts from
    // home with a new page.
    stays.reset();

    answer("getComboPager", {{"result", -2}, {"desc", "资源已关闭"}});
    const auto closes = openByName<DecipheringMainViewController>("DecipheringMainViewController");
    ASSERT_TRUE(waitForText("资源已关闭"));
    // The page is still on top while the text is shown; it has to leave after the clock has moved
    // on by one second.
    EXPECT_EQ(top(), closes);
    driver->advance(1);
    driver->runPending();
    EXPECT_EQ(top(), home);
}

}  // namespace
}  // namespace lumesca
