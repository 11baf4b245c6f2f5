/*
 * Plays a parent's vote whose answer comes after she has left the page, and describes how a notice
 * must look once the vote counts. The scene scripts the server's notice detail, sends the vote and
 * leaves, then offers a notice screen with a check to run on it. The detail answer and the check
 * are tied by the stage's serverTookIt: the status turns from "0" to "1" with it, and the notice
 * then has to stop offering the vote. prepare has to run first, since both other steps open a
 * notice that reads this answer.
 */
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "attendance/ParentVoteTableViewCell.h"
#include "attendance/ParentVoteViewController.h"
#include "foundation/LoginKeys.h"
#include "homeschool/MessageDetailHomeAndSchoolDTO.h"
#include "homeschool/PNotificationDetailViewController.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The parent reads a notice with an open vote; she votes from the vote page of a notice opened over what
// shows, and goes back before the answer came. The notice shows the vote answered.
class ParentVoteScene : public ChangeScene {
  public:
    explicit ParentVoteScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("3");
        os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
        // The lambda holds its own share of the counter. The first read says 第1次 and the second
        // 第2次, so two loads differ in text even when the vote's status is the same.
        stage_.answer("getMessageDetail", [this, loads = loads_](const ServerCall&) {
            const int load = ++*loads;
            return json{{"result", "1"},
                        {"data",
                         {{"sendName", "张三"},
                          {"sendTime", "2016-05-03 08:30:00"},
                          {"msgContent", "第" + std::to_string(load) + "次"},
                          {"msgAttachment", json::array()},
                          {"voteStatus", stage_.serverTookIt() ? "1" : "0"},
                          {"voteJson", json::array({{{"voteOption", "A"}, {"voteContent", "去"}},
                                                    {{"voteOption", "B"}, {"voteContent", "不去"}}})}}}};
        });
    }

    void sendAndLeave() override {
        // Remembered before anything is pushed, so that one pop below removes the vote page and
        // the notice together.
        const auto top = stage_.navigation->topViewController();
        openNotice();
        ASSERT_TRUE(stage_.driver->tapText("参与投票"));
        const auto vote =
            std::dynamic_pointer_cast<ParentVoteViewController>(stage_.navigation->topViewController());
        ASSERT_TRUE(vote);
        const auto option =
            std::dynamic_pointer_cast<ParentVoteTableViewCell>(vote->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(option);
        ASSERT_TRUE(stage_.driver->tap(option->joinBtn));
        ASSERT_TRUE(stage_.driver->tap(vote->submitBrn()));
        // The vote has to reach the server before the pages go, or there would be no answer left
        // to come.
        ASSERT_TRUE(stage_.waitForCalls("sendVote", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        // The loaded detail is checked as well, because offersVote is also false on a notice that
        // has loaded nothing.
        return {{"Notice", [this] { notice = openNotice(); },
                 [this] { return notice->messageDetailHomeAndSchoolDto && !offersVote(*notice); }}};
    }

  private:
    using json = nlohmann::json;

    // Notice m-42, once it shows its open vote.
    std::shared_ptr<PNotificationDetailViewController> openNotice() {
        auto opened = ui::make<PNotificationDetailViewController>();
        HomeSchoolScreenEntry& entry = *opened;
        entry.initWithBtnTag(2001);
        entry.setDataMarkId("m-42");
        entry.setSmsMEssageType("2");
        entry.setChildrenId("c1");
        stage_.push(opened);
        EXPECT_TRUE(stage_.waitUntil([&] { return offersVote(*opened); }));
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return opened;
    }

    // The detail is tested first, so the view's state counts only once a notice has loaded.
    static bool offersVote(PNotificationDetailViewController& shown) {
        return shown.messageDetailHomeAndSchoolDto && !shown.joinVoteView()->isHidden();
    }

    ChangeAnswerFixture& stage_;
    const std::shared_ptr<std::atomic<int>> loads_ = std::make_shared<std::atomic<int>>(0);
    // Null until the screen's opener has run, so the check may only follow it.
    std::shared_ptr<PNotificationDetailViewController> notice;
};

}  // namespace

// "Notice" is the name that screens() gives its one screen.
std::vector<ChangeRow> parentVoteChangeRows() {
    return {
        {"ParentVote",
         "sendVote",
         {{"result", 1}, {"msg", "投票成功"}},
         sceneOf<ParentVoteScene>(),
         {"Notice"}},
    };
}

}  // namespace lumesca::test
