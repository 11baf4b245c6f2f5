// The parent's leave request, sent behind the leave page's waiting view until its answer.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "attendance/PCheckInViewController.h"
#include "attendance/ParentLeaveViewController.h"
#include "foundation/LoginKeys.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The parent opens her child's attendance calendar, presses 请假, gives a reason and presses 提交.
WaitingPage leaveRequest(ChangeAnswerFixture& stage) {
    ChangeAnswerFixture::logInAs("3");
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "7001");
    stage.answer("getStudentAttendanceByMonth", [](const ServerCall&) {
        return json{{"result", "1"}, {"data", {{"kqList", json::array()}}}};
    });
    const auto calendar = std::dynamic_pointer_cast<PCheckInViewController>(
        ui::ClassRegistry::shared().createController("PCheckInViewController"));
    if (!calendar) {
        ADD_FAILURE() << "no attendance calendar";
        return {};
    }
    stage.push(calendar);
    EXPECT_TRUE(stage.waitForEveryReply());
    stage.driver->runPending();
    EXPECT_TRUE(stage.driver->tapText("请假")) << stage.driver->dump();
    stage.driver->advance(1.0);  // the push's animation
    const auto leave =
        std::dynamic_pointer_cast<ParentLeaveViewController>(stage.navigation->topViewController());
    if (!leave) {
        ADD_FAILURE() << "no leave page opened";
        return {};
    }
    EXPECT_TRUE(stage.driver->type(leave->leaveReasonTextView(), "发烧"));
    const auto submit = stage.driver->findByText("提交");
    EXPECT_TRUE(stage.driver->tap(submit));
    return {leave, {labelledView(leave->view(), "返回"), submit}};
}

}  // namespace

std::vector<WaitRow> classLifeWaitRows() {
    return {
        {"LeaveRequest", "createAttendance", leaveRequest},
    };
}

}  // namespace lumesca::test
