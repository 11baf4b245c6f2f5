// The changes sent behind a waiting view: their page covers itself, navigation bar included, from the send
// until the answer, so a person cannot leave it before the answer, neither by the bar nor by the edge swipe.
// What the answer does is still the page's to do, and the change list says so (ChangeReach::Waited); this
// table holds the list to it.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeCommandList.h"
#include "ChangeScene.h"
#include "ChangeWait.h"
#include "account/RegisterModel.h"
#include "media/RecorderManager.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/ToneSource.h"
#include "platform/ui/Finger.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "support/AvState.h"
#include "widgets/WaitingViews.h"

namespace lumesca::test {

namespace {

const std::vector<WaitRow>& waitRows() {
    static const std::vector<WaitRow> rows = [] {
        std::vector<WaitRow> all;
        for (auto feature :
             {accountWaitRows, classSpaceWaitRows, circleWaitRows, classLifeWaitRows, messageWaitRows}) {
            for (auto& row : feature()) {
                all.push_back(std::move(row));
            }
        }
        return all;
    }();
    return rows;
}

class ChangeWaitTest : public ChangeAnswerFixture, public ::testing::WithParamInterface<const WaitRow*> {
  protected:
    void SetUp() override {
        ChangeAnswerFixture::SetUp();
        RegisterModel::resetForTesting();
        // The composers record from a microphone a person allowed.
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
        av::Microphone::shared().setSource(std::make_shared<av::ToneSource>(440.0, 0.5));
    }
    void TearDown() override {
        if (RecorderManager::sharedManager().isRecording()) {
            RecorderManager::sharedManager().cancelRecording();
        }
        RecorderManager::sharedManager().setDelegate({});
        RegisterModel::resetForTesting();
        ChangeAnswerFixture::TearDown();
    }

    ScopedAvState avState_;
};

TEST_P(ChangeWaitTest, ThePageCannotBeLeftBeforeItsChangeIsAnsweredAndIsFreeAfter) {
    const WaitRow& row = *GetParam();
    holdAnswer(row.command, ChangeAnswerKind::Failed, {{"result", "1"}}, changeRefusal());
    const WaitingPage shown = row.send(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(shown.page);
    ASSERT_TRUE(waitForCalls(row.command, 1)) << driver->dump();
    ASSERT_FALSE(shown.bar.empty());
    for (const auto& button : shown.bar) {
        ASSERT_TRUE(button);
    }

    EXPECT_TRUE(WaitingViews::lastOn(shown.page->view())) << driver->dump();
    for (const auto& button : shown.bar) {
        EXPECT_FALSE(driver->tap(button)) << "the navigation bar took a tap while the change was out";
    }
    ui::Finger finger(driver->window());
    EXPECT_FALSE(finger.swipeBack()) << "the edge swipe went back while the change was out";
    driver->advance(1.0);
    EXPECT_EQ(navigation->topViewController(), shown.page);

    letAnswerGo();
    ASSERT_TRUE(waitForEveryReply());
    driver->advance(3.0);
    EXPECT_FALSE(WaitingViews::lastOn(shown.page->view())) << "the waiting view outlived its request";
    EXPECT_TRUE(driver->tap(shown.bar.front())) << driver->dump();
    if (!shown.leaveConfirmation.empty()) {
        EXPECT_TRUE(driver->tapText(shown.leaveConfirmation)) << driver->dump();
    }
    driver->advance(1.0);
    EXPECT_NE(navigation->topViewController(), shown.page);
}

std::vector<const WaitRow*> everyWaitRow() {
    std::vector<const WaitRow*> rows;
    for (const auto& row : waitRows()) {
        rows.push_back(&row);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(WaitedChanges, ChangeWaitTest, ::testing::ValuesIn(everyWaitRow()),
                         [](const ::testing::TestParamInfo<const WaitRow*>& info) {
                             return info.param->name;
                         });

// Every change command the list says waits for its answer on a covered page has its wait row here, and every
// row's command is listed so.
TEST(ChangeWaitTableTest, EveryChangeCommandListedAsWaitedHasAWaitRow) {
    for (const auto& listed : changeCommandList()) {
        bool hasRow = false;
        for (const auto& row : waitRows()) {
            hasRow = hasRow || row.command == listed.command;
        }
        EXPECT_EQ(hasRow, listed.reach == ChangeReach::Waited)
            << listed.command
            << (hasRow ? " has a wait row and is not listed as waited"
                       : " is listed as waited and has no wait row");
    }
    for (const auto& row : waitRows()) {
        bool listed = false;
        for (const auto& change : changeCommandList()) {
            listed = listed || change.command == row.command;
        }
        EXPECT_TRUE(listed) << row.name << " waits for " << row.command
                            << ", which the change list does not name";
    }
}

}  // namespace
}  // namespace lumesca::test
