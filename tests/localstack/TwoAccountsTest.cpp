#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "ScriptedDayFixture.h"

namespace lumesca::test {
namespace {

// Who walked the tabs, in the script's order: each prints its five tabs.
enum class TwoAccountsWalk { Teacher, Parent, TeacherAgain };
constexpr std::size_t kTwoAccountsTabs = 5;

struct TwoAccountsMarkers {
    const char* name;
    std::vector<TwoAccountsWalk> walks;
    std::size_t tab;  // the tab's place on the bar; kTwoAccountsTabs for every tab
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
};

class TwoAccountsTest : public ScriptedDayFixture {};

TEST_F(TwoAccountsTest, AfterEachSwitchNothingOfTheAccountThatLeftShowsOnTheNextOnesTabs) {
    startStack();
    const auto run = runScriptFile(example("two-accounts.script"), "phone");
    ASSERT_EQ(run.status, 0) << run.exitReport;
    const auto screens = printedScreens(run.output);
    ASSERT_EQ(screens.size(), 3 * kTwoAccountsTabs) << run.output;

    using enum TwoAccountsWalk;
    // Every tab shows the side menu with the person's name and role. The teacher (王老师, 教师, with her
    // experience points) teaches 一年级1班 and 二年级2班 and has a 教学 tab; the parent (李妈妈, 家长) has
    // the children 李小明 and 李小红 in 一年级1班 and a 学习 tab. Each sees the other's name in chats and
    // contacts.
    const std::vector<std::string> teachersOwn{"教师", "经验值:120", "二年级2班", "教学"};
    const std::vector<std::string> parentsOwn{"家长", "李小明", "学习"};
    const TwoAccountsMarkers cases[] = {
        {"the teacher's tabs", {Teacher, TeacherAgain}, kTwoAccountsTabs, {"王老师", "教师"}, parentsOwn},
        {"the parent's tabs", {Parent}, kTwoAccountsTabs, {"李妈妈", "家长"}, teachersOwn},
        // Where each account's own marks show, so that their absence on the other's tabs says something.
        {"the teacher's messages", {Teacher, TeacherAgain}, 1, {"二年级2班"}, {}},
        {"the parent's home", {Parent}, 0, {"李小明"}, {}},
    };
    for (const auto& markers : cases) {
        SCOPED_TRACE(markers.name);
        for (const TwoAccountsWalk walk : markers.walks) {
            const auto walked = std::span(screens).subspan(static_cast<std::size_t>(walk) * kTwoAccountsTabs,
                                                           kTwoAccountsTabs);
            for (std::size_t tab = 0; tab < kTwoAccountsTabs; ++tab) {
                if (markers.tab != kTwoAccountsTabs && markers.tab != tab) {
                    continue;
                }
                const std::string& screen = walked[tab];
                for (const auto& text : markers.shown) {
                    EXPECT_NE(screen.find(text), std::string::npos) << text << " is missing from\n" << screen;
                }
                for (const auto& text : markers.notShown) {
                    EXPECT_EQ(screen.find(text), std::string::npos) << text << " shows on\n" << screen;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumesca::test
