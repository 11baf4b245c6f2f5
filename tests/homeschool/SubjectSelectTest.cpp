/*
 * Opens the homework composer's subject picker, feeds it subject lists from a scripted gateway and
 * checks the rows and the choice handed back. The reply member is read at each request and asked
 * counts the requests, so a test can change the answer between two appearances. The composer is
 * kept in the fixture because the picker's result is read from it after the picker has gone.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "homeschool/SubjectListDTO.h"
#include "homework/SubjectSelectViewController.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The subject picker pushed by the homework composer's subject row.
class SubjectSelectTest : public ComposerTest {
  protected:
    void SetUp() override {
        ComposerTest::SetUp();
        gateway.onCommand("getSubjectList", [this](const ServerCall&) {
            ++asked;
            return ServerReply::encrypted(reply);
        });
    }

    // Calls the composer's subject action directly, so a throwaway button is enough as sender. The
    // push is finished by runPending, and the result is null if another screen is on top, which
    // the tests check first.
    std::shared_ptr<SubjectSelectViewController> openPicker() {
        composer = open<HomeworkViewController>("HomeworkViewController");
        ui::Button sender;
        composer->selectSubjectBtnActionDelegate(sender);
        driver->runPending();
        return std::dynamic_pointer_cast<SubjectSelectViewController>(navigation->topViewController());
    }

    // Joins id and name as "7:数学", so a subject without a name shows as "8:".
    static std::vector<std::string> namesOf(const SubjectSelectViewController& picker) {
        std::vector<std::string> names;
        for (const auto& subject : picker.subjectArr) {
            names.push_back(subject->subjectId + ":" + subject->subjectName);
        }
        return names;
    }

    // Two subjects, the second without a name. The picker puts its own entry, id 0, in front, so
    // the tests see three rows.
    json reply = {{"result", "1"}, {"data", {{{"id", "7"}, {"name", "数学"}}, {{"id", "8"}}}}};
    int asked = 0;
    std::shared_ptr<HomeworkViewController> composer;
};

TEST_F(SubjectSelectTest, AnySubjectComesFirstAndAChoiceReachesTheComposer) {
    auto picker = openPicker();
    ASSERT_TRUE(picker) << "the composer pushed the picker";
    ASSERT_TRUE(waitUntil([&] { return picker->subjectArr.size() == 3; }));
    EXPECT_EQ(namesOf(*picker), (std::vector<std::string>{"0:不限", "7:数学", "8:"}));
    const auto& table = picker->tableView();
    table->layoutIfNeeded();
    ASSERT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(table->cellForRow({0, 1})->textLabel()->text(), "数学");

    // Row 2 is subject 8, because the added first entry moves the server's subjects down by one.
    ASSERT_TRUE(table->tapRow({0, 2}));
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), composer);
    EXPECT_EQ(composer->subjectId, "8");
    EXPECT_EQ(composer->subjectName, "") << "a subject without a name hands over an empty name";
}

TEST_F(SubjectSelectTest, EachAppearanceAsksAgainAndAFailureKeepsTheList) {
    // With no subjects from the server, the "any subject" entry is still offered.
    reply = {{"result", "1"}, {"data", json::array()}};
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitUntil([&] { return picker->subjectArr.size() == 1; }));
    EXPECT_EQ(namesOf(*picker), std::vector<std::string>{"0:不限"});

    reply = {{"result", "0"}, {"msg", "科目暂缺"}};
    // Called by hand to stand for a second appearance. The tip with the server's message shows
    // that the failed answer has been handled before the list is compared.
    picker->viewWillAppear(false);
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("科目暂缺") != nullptr; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(namesOf(*picker), std::vector<std::string>{"0:不限"});

    ASSERT_TRUE(picker->tableView()->tapRow({0, 0}));
    driver->runPending();
    EXPECT_EQ(composer->subjectId, "0");
    EXPECT_EQ(composer->subjectName, "不限");
}

}  // namespace
}  // namespace lumesca::test
