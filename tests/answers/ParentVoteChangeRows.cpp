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

class ParentVoteScene : public ChangeScene {
  public:
    explicit ParentVoteScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void sendAndLeave() override { voteAndGoBack(); }
    bool showsChange() override { return notice->messageDetailHomeAndSchoolDto && !noticeOffersVote(); }

  private:
    using json = nlohmann::json;
    static constexpr const char* kUserId = ChangeAnswerFixture::kUserId;

    // The parent reads a notice with an open vote, votes, and goes back to the notice before the answer
    // came; the notice reloads as it appears, before the server counted the vote.
    void voteAndGoBack() {
        ChangeAnswerFixture::logInAs("3");
        os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "c1");
        const auto loads = std::make_shared<std::atomic<int>>(0);
        stage_.answer("getMessageDetail", [this, loads](const ServerCall&) {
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
        notice = ui::make<PNotificationDetailViewController>();
        HomeSchoolScreenEntry& entry = *notice;
        entry.initWithBtnTag(2001);
        entry.setDataMarkId("m-42");
        entry.setSmsMEssageType("2");
        entry.setChildrenId("c1");
        stage_.push(notice);
        ASSERT_TRUE(stage_.waitUntil([&] { return noticeOffersVote(); }));

        ASSERT_TRUE(stage_.driver->tapText("参与投票"));
        const auto vote =
            std::dynamic_pointer_cast<ParentVoteViewController>(stage_.navigation->topViewController());
        ASSERT_TRUE(vote);
        const auto option =
            std::dynamic_pointer_cast<ParentVoteTableViewCell>(vote->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(option);
        ASSERT_TRUE(stage_.driver->tap(option->joinBtn));
        ASSERT_TRUE(stage_.driver->tap(vote->submitBrn()));
        ASSERT_TRUE(stage_.waitForCalls("sendVote", 1));

        const int before = *loads;
        stage_.goBack();
        ASSERT_TRUE(stage_.waitUntil([&] {
            const auto& shown = notice->messageDetailHomeAndSchoolDto;
            return shown && shown->msgContent == "第" + std::to_string(before + 1) + "次";
        }));
    }

    bool noticeOffersVote() const {
        return notice->messageDetailHomeAndSchoolDto && !notice->joinVoteView()->isHidden();
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<PNotificationDetailViewController> notice;
};

}  // namespace

std::vector<ChangeRow> parentVoteChangeRows() {
    return {
        {"ParentVote", "sendVote", {{"result", 1}, {"msg", "投票成功"}}, sceneOf<ParentVoteScene>()},
    };
}

}  // namespace lumesca::test
