#include <gtest/gtest.h>

#include <string>

#include "ScriptedDayFixture.h"

namespace lumesca::test {
namespace {

class DeleteChatScriptTest : public ScriptedDayFixture {};

// The shipped script deletes the parent's chat with the teacher by swiping its row on the message tab (it
// waits for the row first, so the chat was there); the app opened again on the same phone, still logged in,
// lists it no more.
TEST_F(DeleteChatScriptTest, AChatDeletedBySwipingItsRowStaysDeletedWhenThePhoneOpensTheAppAgain) {
    startStack();
    const auto deleting = runScriptFile(example("delete-chat.script"), "phone");
    ASSERT_EQ(deleting.status, 0) << deleting.exitReport;

    const auto again = runScriptText("wait-for 首页 30\ntap 消息\nwait-for 班级空间 30\nscreen\nquit\n", "phone");
    ASSERT_EQ(again.status, 0) << again.exitReport;
    const auto screens = printedScreens(again.output);
    ASSERT_FALSE(screens.empty()) << again.output;
    const std::string& tab = screens.back();
    EXPECT_NE(tab.find("班级群聊"), std::string::npos) << tab;
    EXPECT_EQ(tab.find("王老师"), std::string::npos) << tab;
    EXPECT_EQ(tab.find("好的，谢谢王老师！"), std::string::npos) << tab;
}

}  // namespace
}  // namespace lumesca::test
