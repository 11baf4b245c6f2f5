/*
 * Checks the course header, the chapter head and the text row on their own, with no navigation
 * around them. A test decodes or fills a model, hands it to a view, then reads the view's buttons,
 * labels and frames or calls its click handlers directly. What a view reports through its delegate
 * lands as short strings in one listener, so a test can compare the order of the reports as well
 * as their content. The fixture logs in a user who is not a visitor first, because buying from a
 * chapter head depends on that flag.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "courseshop/CourseHeaderView.h"
#include "courseshop/CourseSectionView.h"
#include "courseshop/CourseTextCell.h"
#include "courseshop/YearButton.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/SandboxFixture.h"
#include "support/UiFixture.h"

namespace lumesca {
namespace {

// Records what the views report, one line a call.
class CourseViewsListener : public CourseHeaderDelegate, public CourseSectionDelegate {
  public:
    void courseHeaderViewClicked() override { calls.push_back("header"); }
    void courseHeaderBecomeMember() override { calls.push_back("member"); }
    void courseHeaderOrder() override { calls.push_back("order"); }
    // An edition may come without an id, so the missing value gets its own word and cannot pass
    // for an empty id.
    void courseHeaderYearClicked(const std::optional<std::string>& yearId) override {
        calls.push_back("year " + yearId.value_or("none"));
    }
    void courseHeaderCategory(bool isCatalogue) override {
        calls.push_back(isCatalogue ? "catalogue" : "intro");
    }
    void courseSectionIsOnWithSection(int section) override {
        calls.push_back("section " + std::to_string(section));
    }
    // The id is JSON that may hold a number or a string; resourceIdText gives both the same text,
    // so 7 and "7" are both recorded as "buy 7".
    void courseSectionBuyWithNId(const nlohmann::json& chapterId) override {
        calls.push_back("buy " + resourceIdText(chapterId));
    }
    std::vector<std::string> calls;
};

// The sandbox is a member, so it is in place before SetUp writes the login record and goes only
// after TearDown.
class CourseDetailViewsTest : public test::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // login record.
        ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "1001"}, {"userType", "3"}}));
        LoginUserUtil::setIsVisitor(false);
    }
    // Builds the model through the real decoder. Editions get ids from 10 and years from 2014, and
    // the first is the current one: course(3) yields ids 10, 11, 12 for 2014, 2015, 2016. The
    // first edition therefore shares the course's own id.
    static CourseModel::Ptr course(int editions, int isbuy = 0) {
        nlohmann::json reply{
            {"id", 10},     {"title", "课程"}, {"author", "甲"},   {"due", "1"},
            {"price", "1"}, {"isbuy", isbuy},  {"mybag_num", "4"}, {"yearsubjects", nlohmann::json::array()}};
        for (int index = 0; index < editions; ++index) {
            reply["yearsubjects"].push_back(
                {{"id", 10 + index}, {"year", std::to_string(2014 + index)}, {"current", index == 0}});
        }
        return CourseModel::creatModelWithDictonary(reply);
    }
    std::shared_ptr<CourseHeaderView> header(const CourseModel::Ptr& model) {
        auto view = ui::make<CourseHeaderView>();
        // The view gets a weak pointer, so the fixture's shared pointer is what keeps the listener
        // alive. It is set before the model, so a report made while the model is applied would be
        // recorded too.
        view->delegate = std::weak_ptr<CourseHeaderDelegate>(listener);
        view->setModel(model);
        return view;
    }
    test::ScopedSandbox sandbox;
    std::shared_ptr<CourseViewsListener> listener = std::make_shared<CourseViewsListener>();
};

TEST_F(CourseDetailViewsTest, YearButtonsShowFromTwoEditionsAndAtMostThree) {
    // Pairs of editions and expected buttons. A single edition leaves nothing to choose, so it
    // shows none, and five are cut to three.
    const std::pair<int, std::size_t> cases[] = {{0, 0}, {1, 0}, {2, 2}, {5, 3}};
    for (const auto& [editions, buttons] : cases) {
        const auto view = header(course(editions));
        EXPECT_EQ(view->yearButtonList().size(), buttons) << editions;
        EXPECT_EQ(view->isHideYear(), editions < 2) << editions;
        // Each edition's radio mark and year are left-aligned in their button.
        for (const auto& year : view->yearButtonList()) {
            // Frames are read after a layout pass, since the positions are not settled before it.
            year->layoutIfNeeded();
            EXPECT_EQ(year->imageView()->frame().x(), 0);
            EXPECT_EQ(year->titleLabel()->frame().x(), year->imageView()->frame().maxX());
        }
    }
    // A smaller y is higher on the screen, so the course with one edition must have the smaller
    // value.
    const auto single = header(course(1));
    const auto several = header(course(2));
    EXPECT_LT(single->authorLabel()->frame().y(), several->authorLabel()->frame().y())
        << "without year buttons the lecturer line moves up under the name";
}

TEST_F(CourseDetailViewsTest, ABoughtCourseShowsBoughtAndNoBagControls) {
    const auto bought = header(course(2, 1));
    EXPECT_TRUE(bought->orderButton()->isSelected());
    EXPECT_EQ(bought->orderButton()->title(ui::ControlState::Selected), "已购");
    EXPECT_FALSE(bought->orderButton()->isUserInteractionEnabled());
    EXPECT_TRUE(bought->bagButton()->isHidden());
    EXPECT_TRUE(bought->bagIcon()->isHidden());
    // The same course unbought is the counterpart. Its bag count arrives as the text "4" and its
    // id as the number 10, yet they read back as a number and as text.
    const auto open = header(course(2));
    EXPECT_FALSE(open->orderButton()->isSelected());
    EXPECT_FALSE(open->bagButton()->isHidden());
    EXPECT_EQ(open->mybag_num(), 4);
    EXPECT_EQ(open->courseId(), "10");
}

TEST_F(CourseDetailViewsTest, SelectedTabsAndYearsIgnoreASecondTap) {
    const auto view = header(course(3));
    // A fresh header already has the catalogue tab and the current edition selected, so tapping
    // either is a repeat. The empty list also shows that applying the model reported nothing.
    view->categoryClicked(*view->cateButton());
    view->yearClicked(*view->yearButtonList()[0]);
    EXPECT_TRUE(listener->calls.empty());
    view->categoryClicked(*view->introButton());
    view->categoryClicked(*view->introButton());
    // The third button belongs to the edition with id 10 + 2, hence "year 12" below.
    view->yearClicked(*view->yearButtonList()[2]);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"intro", "year 12"}));
    EXPECT_TRUE(view->introButton()->isSelected());
    EXPECT_FALSE(view->cateButton()->isSelected());
}

TEST_F(CourseDetailViewsTest, ChapterHeadsCountOnlyExactlyOneAsBought) {
    // A flag of 2 still offers the purchase here, whereas AttachmentModel counts a chapter's 2 as
    // bought for its files. The two rules differ, so a change to one must not be copied to the
    // other unawares.
    const std::pair<int, std::string> cases[] = {{1, "已购"}, {2, "购买"}, {0, "购买"}};
    for (const auto& [isbuy, title] : cases) {
        auto chapter = std::make_shared<KnowledgeModel>();
        chapter->myId = 7;
        chapter->name = "第一章";
        chapter->isbuy = isbuy;
        const auto head = CourseSectionView::initWithSection_model(3, chapter);
        head->delegate = std::weak_ptr<CourseSectionDelegate>(listener);
        EXPECT_EQ(head->buyButton()->title(ui::ControlState::Normal), title) << isbuy;
        EXPECT_EQ(head->buyButton()->isUserInteractionEnabled(), isbuy != 1) << isbuy;
    }
    // This chapter keeps its default purchase flag and has a text id, where the ones above had a
    // number.
    auto chapter = std::make_shared<KnowledgeModel>();
    chapter->myId = "7";
    const auto head = CourseSectionView::initWithSection_model(3, chapter);
    head->delegate = std::weak_ptr<CourseSectionDelegate>(listener);
    // The tap opens the chapter in the shared model itself and reports the section number given at
    // creation.
    head->viewClicked();
    EXPECT_TRUE(chapter->isOn);
    head->buyClicked();
    // The head was built before the flag changed, so it has to look at the flag at the time of the
    // tap. SetUp clears the flag again for the next test.
    LoginUserUtil::setIsVisitor(true);
    head->buyClicked();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"section 3", "buy 7"})) << "a visitor buys nothing";
    const auto free = CourseSectionView::initWithFreeSection_model(0, chapter);
    EXPECT_TRUE(free->buyButton()->isHidden());
    EXPECT_TRUE(free->sepLine()->isHidden());
}

TEST_F(CourseDetailViewsTest, TextRowHeightsByStyle) {
    // Long enough to wrap over several lines, so that its height can be compared with that of a
    // single letter.
    const std::string text(400, 'a');
    const double introduction = CourseTextCell::heightForText(text);
    EXPECT_EQ(introduction, CourseTextCell::heightForText_style(text, CourseTextCell::kNoticeStyle));
    EXPECT_GT(introduction, CourseTextCell::heightForText("a"));
    // The bundle style has a floor of 90 even without text, while a style number the cell does not
    // know gives 0.
    EXPECT_GE(CourseTextCell::heightForText_style("", CourseTextCell::kBundleStyle), 90);
    EXPECT_EQ(CourseTextCell::heightForText_style(text, 7), 0);

    const auto cell = ui::make<CourseTextCell>();
    cell->setStyle(CourseTextCell::kBundleStyle);
    // Both counts are left unset, so their labels must show the caption alone, with no number made
    // up after it.
    auto bundle = std::make_shared<CourseModel>();
    bundle->author = "甲";
    bundle->introduce = "介绍";
    cell->setModel(bundle);
    EXPECT_EQ(cell->authorLabel()->text(), "主讲人：甲");
    EXPECT_EQ(cell->numLabel()->text(), "资源数量：");
    EXPECT_EQ(cell->peopleLabel()->text(), "已购人数：");
    EXPECT_EQ(cell->introLabel()->text(), "介绍");
}

}  // namespace
}  // namespace lumesca
