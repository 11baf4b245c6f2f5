/*
 * Checks a guard that lets one button press be out at a time. A press is held by the callbacks
 * bound to it and ends when one of them runs, when it is ended directly, or when the last of them
 * is let go. Each ending frees only its own press and calls its freed handler once.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/OnePress.h"

namespace lumesca {
namespace {

// What a button's screen keeps: the answers its bound handlers saw.
struct OnePressButton {
    std::vector<std::string> answers;
};

using OnePressReply = std::function<void(const std::string&)>;

// A press is out from the tap until its request ends, whichever way it ends; until then a second tap sends
// nothing, and afterwards the button takes presses again and is told so once.
TEST(OnePressTest, ASecondPressIsIgnoredUntilTheRequestEnds) {
    // The endings receive both callbacks because a finished request may call one and still hold
    // the other.
    const std::vector<std::pair<
        std::string, std::function<void(std::optional<OnePressReply>&, std::optional<OnePressReply>&)>>>
        endings = {
            {"its reply handled", [](auto& success, auto&) { (*success)("done"); }},
            {"its failure handled", [](auto&, auto& failure) { (*failure)("failed"); }},
            {"its reply dropped",
             [](auto& success, auto& failure) {
                 success.reset();
                 failure.reset();
             }},
        };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        OnePress sending;
        const auto screen = std::make_shared<OnePressButton>();
        std::optional<OnePressReply> success;
        std::optional<OnePressReply> failure;
        int freed = 0;
        {
            // The press lives only in this block, so afterwards the two bound callbacks alone keep
            // it out.
            const auto press = sending.press([&freed] { ++freed; });
            ASSERT_TRUE(press);
            success = press->bind(screen, [](OnePressButton& button, const std::string& answer) {
                button.answers.push_back(answer);
            });
            failure = press->bind(screen, [](OnePressButton& button, const std::string& answer) {
                button.answers.push_back(answer);
            });
        }
        EXPECT_TRUE(sending.isOut());
        EXPECT_FALSE(sending.press()) << "a second tap while the first is out";
        EXPECT_EQ(freed, 0);
        end(success, failure);
        EXPECT_FALSE(sending.isOut());
        // Dropping the callbacks after one has run must not count as a second ending, which the
        // count of 1 below checks.
        success.reset();
        failure.reset();
        EXPECT_EQ(freed, 1) << "the button is enabled again, once";
        EXPECT_TRUE(sending.press()) << "the button is not left dead";
    }
}

TEST(OnePressTest, AnOldPressLetGoLateDoesNotFreeTheNewerPress) {
    OnePress sending;
    const auto screen = std::make_shared<OnePressButton>();
    int firstFreed = 0;
    int secondFreed = 0;
    auto first = sending.press([&firstFreed] { ++firstFreed; });
    auto firstFailure =
        std::optional<OnePressReply>(first->bind(screen, [](OnePressButton&, const std::string&) {}));
    // Ending the press by hand makes room for the second one while firstFailure still holds on to
    // the first.
    first->end();  // its reply was handled; its failure callback still lives in the finished request
    first.reset();
    const auto second = sending.press([&secondFreed] { ++secondFreed; });
    ASSERT_TRUE(second);
    // This lets go of the last hold on the first press. If that freed the button whatever press
    // was out, a third tap could send while the second request runs.
    firstFailure.reset();
    EXPECT_TRUE(sending.isOut()) << "the newer request is still on its way";
    EXPECT_FALSE(sending.press());
    EXPECT_EQ(firstFreed, 1);
    EXPECT_EQ(secondFreed, 0) << "the button stays disabled for the newer press";
}

TEST(OnePressTest, AnAnswerForAClosedScreenRunsNothingAndFreesThePress) {
    OnePress sending;
    auto screen = std::make_shared<OnePressButton>();
    // The press itself is a temporary, so the bound reply is all that keeps it out.
    const auto reply = sending.press()->bind(
        screen, [](OnePressButton& button, const std::string& answer) { button.answers.push_back(answer); });
    // The weak pointer shows that the bound reply does not keep the screen alive.
    const std::weak_ptr<OnePressButton> gone = screen;
    screen.reset();
    reply("late");
    EXPECT_TRUE(gone.expired());
    // The reply object still exists here, so it was the call that ended the press, even though its
    // handler had no screen to run on.
    EXPECT_FALSE(sending.isOut());
}

}  // namespace
}  // namespace lumesca
