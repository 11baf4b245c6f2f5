// A change sent from its screen, the page left before the answer came: the answer is still the record's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeCommandList.h"
#include "ChangeScene.h"
#include "support/UiDriver.h"

namespace lumesca::test {

const nlohmann::json& changeRefusal() {
    static const nlohmann::json refusal = {{"ret", "-1"}, {"result", "0"}, {"desc", "不行"}, {"msg", "不行"}};
    return refusal;
}

namespace {

const std::vector<ChangeRow>& changeRows() {
    static const std::vector<ChangeRow> rows = [] {
        std::vector<ChangeRow> all;
        for (auto feature : {classSpaceChangeRows, circleChangeRows, parentVoteChangeRows,
                             courseBagChangeRows, contactChangeRows, messageChangeRows, classLifeChangeRows,
                             accountChangeRows, campaignChangeRows, appCentreChangeRows}) {
            for (auto& row : feature()) {
                all.push_back(std::move(row));
            }
        }
        return all;
    }();
    return rows;
}

struct ChangeCase {
    const ChangeRow* row;
    ChangeAnswerKind kind;
};

class ChangeAnswersTest : public ChangeAnswerFixture, public ::testing::WithParamInterface<ChangeCase> {
  protected:
    // The scene lives as long as the fixture: the servers' handlers it set may still run until the fixture's
    // tear-down has waited for every reply.
    std::unique_ptr<ChangeScene> scene;
};

TEST_P(ChangeAnswersTest, TheAnswerOfAChangeWhosePageWasLeftReachesTheScreensThatShowItsItem) {
    const ChangeRow& row = *GetParam().row;
    const ChangeAnswerKind kind = GetParam().kind;
    scene = row.makeScene(*this);
    holdAnswer(row.command, kind, row.taken, changeRefusal());
    scene->sendAndLeave();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(scene->showsChange()) << "shown taken before the server answered";

    letAnswerGo();
    ASSERT_TRUE(waitForEveryReply());
    driver->runPending();
    if (kind == ChangeAnswerKind::Taken) {
        EXPECT_TRUE(scene->showsChange()) << driver->dump();
    } else {
        EXPECT_FALSE(scene->showsChange()) << driver->dump();
    }
}

// What the change list says of `command`.
ChangeReach listedReach(const std::string& command) {
    for (const auto& listed : changeCommandList()) {
        if (listed.command == command) {
            return listed.reach;
        }
    }
    return ChangeReach::Unreachable;
}

std::vector<ChangeCase> everyChangeCase() {
    std::vector<ChangeCase> cases;
    for (const auto& row : changeRows()) {
        // A page covered until its answer cannot be left first: ChangeWaitTest tries it.
        if (listedReach(row.command) != ChangeReach::Tested) {
            continue;
        }
        for (const auto kind :
             {ChangeAnswerKind::Taken, ChangeAnswerKind::Refused, ChangeAnswerKind::Failed}) {
            cases.push_back({&row, kind});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ChangeCase>& info) {
    static const char* const kKinds[] = {"Taken", "Refused", "Failed"};
    return info.param.row->name + kKinds[static_cast<int>(info.param.kind)];
}

INSTANTIATE_TEST_SUITE_P(ChangeCommands, ChangeAnswersTest, ::testing::ValuesIn(everyChangeCase()), caseName);

// Every change command the list says a screen sends and the table tests has its rows here, and every row's
// command is listed as tested or, its page covered until the answer, as waited.
TEST(ChangeAnswersTableTest, EveryChangeCommandListedAsTestedHasARow) {
    for (const auto& listed : changeCommandList()) {
        bool hasRow = false;
        for (const auto& row : changeRows()) {
            hasRow = hasRow || row.command == listed.command;
        }
        if (listed.reach == ChangeReach::Tested) {
            EXPECT_TRUE(hasRow) << listed.command << " is listed as tested and has no row";
        } else if (listed.reach != ChangeReach::Waited) {
            EXPECT_FALSE(hasRow) << listed.command << " has a row and is listed as neither tested nor waited";
        }
    }
}

}  // namespace
}  // namespace lumesca::test
