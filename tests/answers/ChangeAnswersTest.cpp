// A change sent from its screen, the page left before the answer came: the answer is still the record's.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeCommandList.h"
#include "ChangeScene.h"
#include "platform/ui/ViewController.h"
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
    // For a row with screens: which one, and where it stands when the answer comes.
    std::string screen;
    ScreenState state = ScreenState::Showing;
};

// Cases print as their names.
std::string caseName(const ::testing::TestParamInfo<ChangeCase>& info);

void PrintTo(const ChangeCase& shown, std::ostream* out) {
    *out << caseName({shown, 0});
}

class ChangeAnswersTest : public ChangeAnswerFixture, public ::testing::WithParamInterface<ChangeCase> {
  protected:
    // The screen of the scene's table the case tries.
    const ShownScreen* screenOfCase(const std::vector<ShownScreen>& screens) const {
        for (const auto& screen : screens) {
            if (screen.name == GetParam().screen) {
                return &screen;
            }
        }
        return nullptr;
    }

    // The scene lives as long as the fixture: the servers' handlers it set may still run until the fixture's
    // tear-down has waited for every reply.
    std::unique_ptr<ChangeScene> scene;
};

TEST_P(ChangeAnswersTest, TheAnswerOfAChangeWhosePageWasLeftReachesTheScreensThatShowItsItem) {
    const ChangeRow& row = *GetParam().row;
    const ChangeAnswerKind kind = GetParam().kind;
    scene = row.makeScene(*this);
    holdAnswer(row.command, kind, row.taken, changeRefusal());
    scene->prepare();
    if (row.screens.empty()) {
        scene->sendAndLeave();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(scene->showsChange()) << "shown taken before the server answered";
        letAnswerGo();
        ASSERT_TRUE(waitForEveryReply());
        driver->runPending();
        EXPECT_EQ(scene->showsChange(), kind == ChangeAnswerKind::Taken) << driver->dump();
        return;
    }

    const auto screens = scene->screens();
    const ShownScreen* screen = screenOfCase(screens);
    ASSERT_TRUE(screen) << GetParam().screen << " is not a screen of the scene";
    const ScreenState state = GetParam().state;
    if (state != ScreenState::OpenedAnew) {
        screen->open();
        ASSERT_FALSE(HasFatalFailure());
    }
    scene->sendAndLeave();
    ASSERT_FALSE(HasFatalFailure());
    if (state == ScreenState::OpenedAnew) {
        screen->open();
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(waitForEveryReplyButTheHeldOne());
    driver->runPending();
    ASSERT_FALSE(screen->showsChange()) << "shown taken before the server answered\n" << driver->dump();
    if (state == ScreenState::Covered) {
        push(ui::make<ui::ViewController>());
    }

    letAnswerGo();
    ASSERT_TRUE(waitForEveryReply());
    driver->runPending();
    if (state == ScreenState::Covered) {
        goBack();
        ASSERT_TRUE(waitForEveryReply());
        driver->runPending();
    }
    EXPECT_EQ(screen->showsChange(), kind == ChangeAnswerKind::Taken) << driver->dump();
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
        // A page covered until its answer cannot be left first: ChangeWaitTest tries it. The screens of its
        // item are tried here all the same, the page taken away in code, since how they follow the owner
        // does not depend on how the page went.
        if (listedReach(row.command) != ChangeReach::Tested && row.screens.empty()) {
            continue;
        }
        for (const auto kind :
             {ChangeAnswerKind::Taken, ChangeAnswerKind::Refused, ChangeAnswerKind::Failed}) {
            if (row.screens.empty()) {
                cases.push_back({&row, kind});
            }
            for (const auto& screen : row.screens) {
                for (const auto state :
                     {ScreenState::Showing, ScreenState::Covered, ScreenState::OpenedAnew}) {
                    cases.push_back({&row, kind, screen, state});
                }
            }
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<ChangeCase>& info) {
    static const char* const kKinds[] = {"Taken", "Refused", "Failed"};
    static const char* const kStates[] = {"Showing", "Covered", "OpenedAnew"};
    const auto& shown = info.param;
    std::string name = shown.row->name + kKinds[static_cast<int>(shown.kind)];
    if (!shown.screen.empty()) {
        name += shown.screen + kStates[static_cast<int>(shown.state)];
    }
    return name;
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
