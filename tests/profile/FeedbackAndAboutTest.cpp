/*
 * Exercises the feedback screen's length limit, its return key and its submission, and separately
 * the choice of picture for the about screen. Edits go through the text input as a user's would,
 * and the text, the cursor and the remaining-characters label are then compared. Lengths count
 * UTF-16 units up to 240, so an emoji uses two. Submission runs from the local checks to the
 * gateway's answer, and only a success closes the screen, after a delay.
 */
#include <gtest/gtest.h>

#include "ProfileScreenFixture.h"
#include "foundation/Utf16.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "profile/AbouViewController.h"
#include "profile/FeedbackViewController.h"

namespace lumesca::test {
namespace {

class FeedbackViewControllerTest : public ProfileScreenFixture {
  protected:
    void SetUp() override {
        ProfileScreenFixture::SetUp();
        storeUser("3");
        // The cast gives null if the registry yields no controller or one of another type; the
        // assertion then ends the setup, and the test body does not run.
        screen = std::dynamic_pointer_cast<FeedbackViewController>(
            ui::ClassRegistry::shared().createController("FeedbackViewController"));
        ASSERT_TRUE(screen);
        show(screen);
    }

    std::shared_ptr<FeedbackViewController> screen;
};

// One edit: the starting text, the range being replaced, the text put in, and the expected result.
struct FeedbackTypingCase {
    const char* name;
    std::string before;
    ui::TextRange selection;
    std::string inserted;
    std::string after;
    // Counted in UTF-16 units, so it falls after an inserted emoji's second unit.
    std::size_t cursorAfter;
    // Null means that the label is not checked for this case.
    const char* counter;
};

TEST_F(FeedbackViewControllerTest, EditsPastTheLimitPutInWhatFitsAtTheCursor) {
    const std::string a230(230, 'a');
    const std::string a239(239, 'a');
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    // Room is 240 minus what stays after the selection is removed. Replacing 10 of 239 characters
    // leaves 229, so 11 of the 20 pasted go in and the cursor ends at 11. With 230 present, nine
    // letters bring the text to 239; the emoji needs two units where one is left, so it is dropped
    // whole and the label shows 1.
    const FeedbackTypingCase cases[] = {
        {"paste 300 into an empty box", "", {0, 0}, std::string(300, 'b'), std::string(240, 'b'), 240, "剩余0字"},
        {"paste at the start", a230, {0, 0}, std::string(20, 'b'), std::string(10, 'b') + a230, 10, "剩余0字"},
        {"paste in the middle", a230, {100, 0}, std::string(20, 'b'),
         std::string(100, 'a') + std::string(10, 'b') + std::string(130, 'a'), 110, "剩余0字"},
        {"typing over a whole selection", a239, {0, 239}, "bb", "bb", 2, "剩余238字"},
        {"typing over part of a selection", a239, {0, 10}, std::string(20, 'b'),
         std::string(11, 'b') + std::string(229, 'a'), 11, "剩余0字"},
        {"an emoji that does not fit", a239, {239, 0}, emoji, a239, 239, nullptr},
        {"an emoji that just fits", std::string(238, 'a'), {238, 0}, emoji, std::string(238, 'a') + emoji, 240,
         "剩余0字"},
        {"half of a pair never goes in", a230, {230, 0}, std::string(9, 'b') + emoji, a230 + std::string(9, 'b'), 239,
         "剩余1字"},
        {"deleting at the limit", std::string(240, 'a'), {239, 1}, "", std::string(239, 'a'), 239, "剩余1字"},
    };
    for (const auto& typing : cases) {
        SCOPED_TRACE(typing.name);
        const auto& input = screen->input();
        input->setText(typing.before);
        input->setSelectedRange(typing.selection);
        input->replace(typing.selection, typing.inserted);
        EXPECT_EQ(input->text(), typing.after);
        EXPECT_EQ(input->selectedRange().location, typing.cursorAfter);
        if (typing.counter) {
            EXPECT_EQ(screen->numTipLab()->text(), typing.counter);
        }
    }
}

TEST_F(FeedbackViewControllerTest, DoneHidesTheKeyboardAndBreaksTheLineOnlyWithinTheLimit) {
    const auto& input = screen->input();
    EXPECT_EQ(screen->numTipLab()->text(), "剩余240字");
    ASSERT_TRUE(input->focus());
    // Focusing the untouched box leaves real, empty text, so nothing has to be deleted before
    // typing.
    EXPECT_EQ(input->text(), "");
    input->typeText("好");
    input->pressReturn();
    EXPECT_EQ(input->text(), "好\n");
    EXPECT_FALSE(input->isFirstResponder());

    // At exactly 240 units there is no room for a line break, so return changes nothing in the
    // text but still hides the keyboard.
    input->setText(std::string(240, 'a'));
    ASSERT_TRUE(input->focus());
    input->setSelectedRange({240, 0});
    input->pressReturn();
    EXPECT_EQ(input->text(), std::string(240, 'a'));
    EXPECT_FALSE(input->isFirstResponder());
    EXPECT_EQ(screen->numTipLab()->text(), "剩余0字");
}

TEST_F(FeedbackViewControllerTest, SendingChecksTheTextAndLeavesAfterSuccess) {
    ASSERT_TRUE(driver.tapText("立即提交"));
    EXPECT_TRUE(driver.findByText("请输入要反馈的意见"));
    advance(2.0);
    // Focusing and leaving the box changes which message an empty submission gets: an untouched
    // box asks for an opinion, a visited one reports empty content.
    ASSERT_TRUE(screen->input()->focus());
    screen->input()->resignFirstResponder();
    ASSERT_TRUE(driver.tapText("立即提交"));
    EXPECT_TRUE(driver.findByText("提交内容不能为空"));
    advance(2.0);

    // The leading space and the trailing line break must reach the gateway as typed, which shows
    // that the text is not trimmed before it is sent.
    screen->input()->setText(" 很好用\n");
    answerOnGateway("sendMachineRecord", {{"result", "0"}});
    ASSERT_TRUE(driver.tapText("立即提交"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("提交反馈失败") != nullptr; }));
    EXPECT_EQ(servers.gateway.lastCall("sendMachineRecord")->field("content"), " 很好用\n");
    // After a refusal the text is still in the box, and the second submission below relies on
    // that.
    EXPECT_EQ(screen->input()->text(), " 很好用\n");
    advance(2.0);

    answerOnGateway("sendMachineRecord", {{"result", "1"}});
    ASSERT_TRUE(driver.tapText("立即提交"));
    ASSERT_TRUE(waitUntil([&] { return driver.findByText("提交反馈成功") != nullptr; }));
    // The success message appears while the screen is still on top; it closes only once the leave
    // delay has passed.
    EXPECT_EQ(navigation->topViewController(), screen);
    advance(FeedbackViewController::kLeaveDelay + 1.0);
    EXPECT_EQ(navigation->topViewController(), loginScreen);
}

// Needs no fixture, because the name is computed by a static function from the width and height
// alone.
TEST(AbouViewControllerPictureTest, ThePictureFollowsTheScreensPixels) {
    // Different sizes can share a picture: both 1125 and 1242 wide give the 736h name, and 828 by
    // 1792 gets the same plain name as 640 by 960.
    const std::tuple<double, double, const char*> screens[] = {
        {640, 960, "LaunchImage-700"},
        {640, 1136, "LaunchImage-700-568h"},
        {750, 1334, "LaunchImage-800-667h"},
        {1125, 2001, "LaunchImage-800-Portrait-736h"},
        {1242, 2208, "LaunchImage-800-Portrait-736h"},
        {828, 1792, "LaunchImage-700"},
    };
    for (const auto& [width, height, name] : screens) {
        EXPECT_EQ(AbouViewController::launchImageNameFor(width, height), name) << width << "x" << height;
    }
}

}  // namespace
}  // namespace lumesca::test
