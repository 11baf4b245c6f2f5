/*
 * Exercises the filter page on which a subject, a grade, a version and a type are chosen, from
 * loading the option tree to handing over the choice. The fixture serves a generated tree, records
 * what the delegate is told and pushes the page over a root controller, so its closing can be
 * seen. Choosing another option starts the rows below it again at their first option. Options
 * exist only after the tree has come, so tests call openFilter and wait for loaded() before
 * pressing one. Finishing sends the result two ways: the search address to the request manager and
 * the readable title to the delegate.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/BaiduMainViewController.h"
#include "doclibrary/CategoryButton.h"
#include "doclibrary/CategoryViewController.h"
#include "doclibrary/HttpRequestManager.h"
#include "platform/os/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

// Keeps the answers in order, so a test can check how many came as well as what they said. Leaving
// without a filter is recorded as an empty word with false.
struct RecordingSearchPage : CategorySearchDelegate {
    void categorySearchWithSearchWord_isSuccess(const std::optional<std::string>& word, bool success) override {
        answers.emplace_back(word, success);
    }
    std::vector<std::pair<std::optional<std::string>, bool>> answers;
};

// nlohmann::json keeps object keys sorted, so the order of the argument is lost: v1 comes before
// v2 however they are passed.
nlohmann::json categoryVersions(const std::vector<std::pair<std::string, std::string>>& versions) {
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [key, name] : versions) {
        map[key] = {{"name", name}};
    }
    return map;
}

// Math has two grades, the first with two versions; the other subjects have one grade with one version.
nlohmann::json categoryTree(int subjects) {
    // s1 is there whatever `subjects` says, since the loop starts at 2: a value of 2 gives s1 and
    // s2, a value of 6 gives s1 to s6.
    nlohmann::json data = nlohmann::json::object();
    data["s1"] = {{"name", "数学"},
                  {"grade",
                   {{"g7", {{"name", "七年级"}, {"version", categoryVersions({{"v1", "人教版"}, {"v2", "北师大版"}})}}},
                    {"g8", {{"name", "八年级"}, {"version", categoryVersions({{"v3", "苏教版"}})}}}}}};
    for (int i = 2; i <= subjects; ++i) {
        data["s" + std::to_string(i)] = {
            {"name", "科目" + std::to_string(i)},
            {"grade", {{"g1", {{"name", "一年级"}, {"version", categoryVersions({{"v9", "通用版"}})}}}}}};
    }
    return {{"status", {{"code", 0}}}, {"data", data}};
}

class CategoryViewControllerTest : public DocLibraryFixture {
  protected:
    void SetUp() override {
        DocLibraryFixture::SetUp();
        // Both `failLoads` and `subjects` are read when a request arrives, so a test can set them
        // before openFilter or between two visits.
        answerWith("getclass", [this](const ServerCall&) {
            if (failLoads > 0) {
                --failLoads;
                return ServerReply::plain({{"status", {{"code", 9}}}, {"ret", 1}});
            }
            return ServerReply::plain(categoryTree(subjects));
        });
        navigation = ui::make<ui::NavigationController>(root);
        driver->setRoot(navigation);
    }
    void TearDown() override {
        page.reset();
        navigation.reset();
        DocLibraryFixture::TearDown();
    }

    // Makes a new page on each call, which loads the tree again. The delegate is set before the
    // push, so no answer can come while there is nobody to take it.
    void openFilter() {
        page = ui::make<CategoryViewController>();
        page->setDelegate(searchPage);
        navigation->pushViewController(page, false);
        page->view();
    }
    // The finish button stays hidden before the tree and after a failed load, which makes it the
    // sign to wait for.
    bool loaded() const { return !page->finishButton()->isHidden(); }

    // Returns a list and not a single name, so that two options selected at once in a row would
    // show up.
    static std::vector<std::string> chosen(const std::vector<std::shared_ptr<CategoryButton>>& row) {
        std::vector<std::string> names;
        for (const auto& button : row) {
            if (button->isSelected()) {
                names.push_back(button->name());
            }
        }
        return names;
    }
    // Sends the touch event straight to the button, whatever its place on the screen. An unknown
    // name is a non-fatal failure, so the test goes on.
    static void press(const std::vector<std::shared_ptr<CategoryButton>>& row, const std::string& name) {
        for (const auto& button : row) {
            if (button->name() == name) {
                button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
                return;
            }
        }
        ADD_FAILURE() << "no option " << name;
    }
    std::vector<std::string> selection() const {
        // "-" marks a row in which nothing is chosen.
        const auto first = [](const std::vector<std::string>& names) { return names.empty() ? "-" : names.front(); };
        return {first(chosen(page->subjectButtons())), first(chosen(page->gradeButtons())),
                first(chosen(page->versionButtons())), first(chosen(page->stypeButtons()))};
    }

    int subjects = 2;
    std::atomic<int> failLoads{0};
    std::shared_ptr<RecordingSearchPage> searchPage = std::make_shared<RecordingSearchPage>();
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<CategoryViewController> page;
};

TEST_F(CategoryViewControllerTest, EachRowStartsAtItsFirstOptionAndFinishStoresTheEscapedAddress) {
    openFilter();
    EXPECT_TRUE(page->finishButton()->isHidden()) << "no filter before the tree";
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_EQ(selection(), (std::vector<std::string>{"数学", "七年级", "人教版", "全部"}));

    press(page->stypeButtons(), "课件");
    press(page->stypeButtons(), "习题");
    EXPECT_EQ(chosen(page->stypeButtons()), std::vector<std::string>{"习题"});
    press(page->versionButtons(), "北师大版");
    EXPECT_EQ(selection(), (std::vector<std::string>{"数学", "七年级", "北师大版", "全部"}))
        << "a new version starts the types again";
    // Another grade brings its own versions: g8 has only v3, so 苏教版 takes the place of 北师大版.
    press(page->gradeButtons(), "八年级");
    EXPECT_EQ(selection(), (std::vector<std::string>{"数学", "八年级", "苏教版", "全部"}));
    // Chosen again because the new version had put the type back to 全部; 习题 is what gives stype=3
    // in the address.
    press(page->stypeButtons(), "习题");

    page->finishButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The token depends on the time in seconds. The fixture's clock is manual and is not advanced
    // here, so this gives the same token the page has just used.
    std::string token = HttpRequestManager::tokenAtSeconds(static_cast<std::int64_t>(os::now()));
    // The stored address holds the token's '|' percent-encoded. Only the first one is replaced,
    // which fits a token with a single '|'.
    token.replace(token.find('|'), 1, "%7C");
    EXPECT_EQ(HttpRequestManager::defaultManager().categorySearchUrl(),
              HttpRequestManager::libraryUrl("getsubject?subject=s1&grade=g8&version=v3&stype=3&token=" + token));
    ASSERT_EQ(searchPage->answers.size(), 1u);
    EXPECT_EQ(searchPage->answers.front().first, "数学  八年级  苏教版  习题");
    EXPECT_TRUE(searchPage->answers.front().second);
    EXPECT_EQ(navigation->topViewController(), root) << "the page closes";

    // Back on the kept page: the same choices, no second request.
    navigation->pushViewController(page, false);
    EXPECT_EQ(selection(), (std::vector<std::string>{"数学", "八年级", "苏教版", "习题"}));
    EXPECT_EQ(calls("getclass").size(), 1u);
}

TEST_F(CategoryViewControllerTest, PressingTheChosenOptionChangesNothingBelowIt) {
    openFilter();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    press(page->stypeButtons(), "教案");
    // A copy of the button pointers: comparing it later checks identity, so a rebuilt row with the
    // same names would fail.
    const auto typeButtons = page->stypeButtons();
    press(page->versionButtons(), "人教版");
    EXPECT_EQ(page->stypeButtons(), typeButtons) << "the type row is not rebuilt";
    EXPECT_EQ(chosen(page->stypeButtons()), std::vector<std::string>{"教案"});
}

TEST_F(CategoryViewControllerTest, RowsWrapAfterFiveSubjectsAndTwoVersionsStack) {
    subjects = 6;
    openFilter();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    const auto& row = page->subjectButtons();
    ASSERT_EQ(row.size(), 6u);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(row[i]->frame().origin.y, row[0]->frame().origin.y) << i;
    }
    // Lines are 40 apart. The sixth button returns to x = 20, and the fifth ends at 355, which
    // leaves the same 20 out of 375 on the right.
    EXPECT_EQ(row[5]->frame().origin.y, row[0]->frame().origin.y + 40) << "the sixth starts a second line";
    EXPECT_EQ(row[5]->frame().origin.x, 20);
    EXPECT_DOUBLE_EQ(row[4]->frame().origin.x + row[4]->frame().size.width, 375 - 20);

    // The first subject and grade are chosen at the start, so this row holds v1 and v2. They share
    // one x and lie a line apart, although there are only two.
    const auto& versions = page->versionButtons();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1]->frame().origin.x, versions[0]->frame().origin.x);
    EXPECT_EQ(versions[1]->frame().origin.y, versions[0]->frame().origin.y + 40);
}

TEST_F(CategoryViewControllerTest, AFailedTreeOffersARetryOrLeavesWithoutAFilter) {
    failLoads = 1;
    openFilter();
    ASSERT_TRUE(waitUntil([&] { return driver->find<CommonAlertView>() != nullptr; }));
    EXPECT_TRUE(driver->findByText(CategoryViewController::kFailedText));
    EXPECT_TRUE(page->finishButton()->isHidden());
    // 确定 asks for the tree again. The single failure is used up by then, so the second request
    // succeeds.
    ASSERT_TRUE(driver->tapText("确定"));
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_EQ(calls("getclass").size(), 2u);

    // Popping the loaded page tells the delegate nothing, so the one answer counted at the end
    // comes from 取消.
    navigation->popToRootViewController(false);
    failLoads = 1;
    openFilter();
    ASSERT_TRUE(waitUntil([&] { return driver->find<CommonAlertView>() != nullptr; }));
    ASSERT_TRUE(driver->tapText("取消"));
    EXPECT_EQ(navigation->topViewController(), root);
    ASSERT_EQ(searchPage->answers.size(), 1u);
    EXPECT_FALSE(searchPage->answers.front().first.has_value());
    EXPECT_FALSE(searchPage->answers.front().second);
}

}  // namespace
}  // namespace lumesca::test
