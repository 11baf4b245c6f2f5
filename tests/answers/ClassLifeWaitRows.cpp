// The parent's leave request and its cancel, each sent behind its page's waiting view until its answer.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeWait.h"
#include "attendance/PCheckInTableViewCell.h"
#include "attendance/PCheckInViewController.h"
#include "attendance/ParentLeaveViewController.h"
#include "foundation/DateExtensions.h"
#include "foundation/LoginKeys.h"
#include "platform/os/Clock.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The parent opens her child's attendance calendar, today on leave where asked.
std::shared_ptr<PCheckInViewController> attendanceCalendar(ChangeAnswerFixture& stage, bool todayOnLeave) {
    // The login and the chosen child are in place before the calendar is pushed, as its first load
    // already depends on them.
    ChangeAnswerFixture::logInAs("3");
    os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "7001");
    // The flag is captured by value because the handler is called after this function has
    // returned, when a reference to the parameter would be dangling. The reply stays the same for
    // the whole test.
    stage.answer("getStudentAttendanceByMonth", [todayOnLeave](const ServerCall&) {
        json days = json::array();
        if (todayOnLeave) {
            days.push_back({{"day", DateExtensions::stringWithFormat(os::now(), "yyyyMMdd")},
                            {"state", "2"},
                            {"reason", "发烧"},
                            {"canEdit", "0"}});
        }
        return json{{"result", "1"}, {"data", {{"kqList", days}}}};
    });
    const auto calendar = std::dynamic_pointer_cast<PCheckInViewController>(
        ui::ClassRegistry::shared().createController("PCheckInViewController"));
    if (!calendar) {
        ADD_FAILURE() << "no attendance calendar";
        return nullptr;
    }
    stage.push(calendar);
    // Nothing is held back at this point, so all replies can be waited for; the extra second lets
    // the page settle before the caller presses anything.
    EXPECT_TRUE(stage.waitForEveryReply());
    stage.driver->advance(1.0);
    return calendar;
}

// She presses 请假, gives a reason and presses 提交.
WaitingPage leaveRequest(ChangeAnswerFixture& stage) {
    // The failure is already recorded, so an empty page is enough to stop here.
    if (!attendanceCalendar(stage, false)) {
        return {};
    }
    EXPECT_TRUE(stage.driver->tapText("请假")) << stage.driver->dump();
    stage.driver->advance(1.0);  // the push's animation
    const auto leave =
        std::dynamic_pointer_cast<ParentLeaveViewController>(stage.navigation->topViewController());
    if (!leave) {
        ADD_FAILURE() << "no leave page opened";
        return {};
    }
    EXPECT_TRUE(stage.driver->type(leave->leaveReasonTextView(), "发烧"));
    // Looked up before the press, as the same button is pressed and then handed back with the
    // page.
    const auto submit = stage.driver->findByText("提交");
    EXPECT_TRUE(stage.driver->tap(submit));
    // Returns straight after the press, without waiting for the answer, so the caller meets the
    // page while the request is outstanding.
    return {leave, {labelledView(leave->view(), "返回"), submit}};
}

// She cancels today's leave from its row under the calendar.
WaitingPage leaveCancel(ChangeAnswerFixture& stage) {
    const auto calendar = attendanceCalendar(stage, true);
    if (!calendar) {
        return {};
    }
    // Lays the table out so that its first row, today's, has a cell to find.
    calendar->checkInTableView()->layoutIfNeeded();
    const auto today =
        std::dynamic_pointer_cast<PCheckInTableViewCell>(calendar->checkInTableView()->cellForRow({0, 0}));
    if (!today) {
        ADD_FAILURE() << "no row for today\n" << stage.driver->dump();
        return {};
    }
    EXPECT_TRUE(stage.driver->tap(today->rightBtn()));
    // The row's button only asks; the request goes out once the alert is confirmed.
    EXPECT_TRUE(stage.driver->answerAlert("确定"));
    return {calendar, {labelledView(calendar->view(), "返回"), today->rightBtn()}};
}

}  // namespace

// Each row joins the command whose answer is awaited with the function that gets the page as far
// as sending it.
std::vector<WaitRow> classLifeWaitRows() {
    return {
        {"LeaveRequest", "createAttendance", leaveRequest},
        {"LeaveCancel", "delAttendance", leaveCancel},
    };
}

}  // namespace lumesca::test
