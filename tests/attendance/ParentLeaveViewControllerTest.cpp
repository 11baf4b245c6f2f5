/*
 * Fills in the parent's leave form and sends it to a scripted gateway. The fixture opens the form
 * on top of another page, pastes a reason and taps the send button; the tests then check the
 * request and whether the form closes or stays. The other two tests send nothing and cover the
 * length limit of the reason and the way date pickers and text focus give way to each other.
 */
#include <gtest/gtest.h>

#include "AttendanceScreenFixture.h"
#include "attendance/ParentLeaveViewController.h"
#include "foundation/DateExtensions.h"
#include "foundation/Utf16.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace lumesca::test {
namespace {

class ParentLeaveViewControllerTest : public AttendanceScreenFixture {
  protected:
    void SetUp() override {
        AttendanceScreenFixture::SetUp();
        screen = std::dynamic_pointer_cast<ParentLeaveViewController>(
            ui::ClassRegistry::shared().createController("ParentLeaveViewController"));
        ASSERT_TRUE(screen);
        show(screen);
    }

    // A paste over whatever the box holds.
    void paste(const std::string& text) {
        const auto& box = screen->leaveReasonTextView();
        ASSERT_TRUE(box->focus());
        // The range is counted in UTF-16 units, not bytes. For "病" that is 1 unit against 3 bytes,
        // so a byte count would reach past the end of the text.
        box->replace({0, Utf16::length(box->text())}, text);
    }

    void submit() {
        ASSERT_TRUE(driver.tapText("提交"));
        runPending();
    }

    std::shared_ptr<ParentLeaveViewController> screen;
};

TEST_F(ParentLeaveViewControllerTest, SubmittingAtOnceSendsTodayAsBothDaysAndTheReasonAsTyped) {
    answerOnGateway("createAttendance", {{"result", "1"}, {"msg", ""}});
    const std::string today = DateExtensions::stringWithFormat(now(), "yyyy-MM-dd");
    EXPECT_EQ(screen->leaveBeginTimeShowLabel()->text(), today);
    EXPECT_EQ(screen->leaveEndTimeShowLabel()->text(), today);
    paste(" 病 ");
    submit();
    ASSERT_TRUE(waitForGatewayCalls("createAttendance", 1));
    const auto call = servers.gateway.lastCall("createAttendance");
    // The form shows days with dashes but sends them without: 2016-05-04 on the label goes out as
    // 20160504.
    const std::string compactToday = DateExtensions::stringWithFormat(now(), "yyyyMMdd");
    EXPECT_EQ(call->field("fromDate"), compactToday);
    EXPECT_EQ(call->field("toDate"), compactToday);
    // The spaces around the reason are kept. Blanks matter only when there is nothing else, as the
    // next test shows.
    EXPECT_EQ(call->field("reason"), " 病 ");
    EXPECT_EQ(call->field("studentid"), "7001");
    EXPECT_EQ(call->field("classid"), "");

    ASSERT_TRUE(waitUntil([&] { return driver.visibleAlert() != nullptr; }));
    const auto alert = std::dynamic_pointer_cast<ui::AlertView>(driver.visibleAlert());
    ASSERT_TRUE(alert);
    // The reply's msg is empty, so this text comes from the app and not from the server.
    EXPECT_EQ(alert->message(), "请假成功");
    ASSERT_TRUE(driver.answerAlert("确定"));
    runPending();
    // Answering the alert closes the form and brings back the page below it.
    EXPECT_EQ(navigation->topViewController(), opener);
}

TEST_F(ParentLeaveViewControllerTest, AReasonOfSpacesIsRefusedAndAFailureKeepsTheInput) {
    paste("   ");
    submit();
    EXPECT_TRUE(tipShown("原因不能为空"));
    EXPECT_EQ(gatewayCalls("createAttendance"), 0u);
    advance(3);

    // A refusal by the server: its msg appears as a tip, and the form stays open with the reason
    // still in it, so the parent can correct the leave and send it again.
    answerOnGateway("createAttendance", {{"result", 0}, {"ret", 3}, {"msg", "请假日期有误"}});
    paste("家中有事");
    submit();
    ASSERT_TRUE(waitUntil([&] { return tipShown("请假日期有误"); }));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->leaveReasonTextView()->text(), "家中有事");
}

TEST_F(ParentLeaveViewControllerTest, TheReasonIsCutToFortyWholeCharactersOnceNoCompositionIsOpen) {
    EXPECT_EQ(screen->currentContentNumberlabel()->text(), "您可以输入40个字");
    // 45 letters are cut to 40, which leaves 0 to type.
    paste(std::string(45, 'a'));
    EXPECT_EQ(screen->leaveReasonTextView()->text(), std::string(40, 'a'));
    EXPECT_EQ(screen->currentContentNumberlabel()->text(), "您可以输入0个字");

    // An emoji across the limit goes whole.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The emoji takes two UTF-16 units, so the text is 41 long and a plain cut at 40 would split
    // the pair. It is dropped whole, leaving 39 units and room for 1.
    paste(std::string(39, 'b') + emoji);
    EXPECT_EQ(screen->leaveReasonTextView()->text(), std::string(39, 'b'));
    EXPECT_EQ(screen->currentContentNumberlabel()->text(), "您可以输入1个字");

    paste("请假");
    // Two Chinese characters are six bytes but count as two, so 38 of the 40 remain.
    EXPECT_EQ(screen->currentContentNumberlabel()->text(), "您可以输入38个字");
}

TEST_F(ParentLeaveViewControllerTest, PickersStartOnTheirDayAndATouchOutsideHidesThemAndEndsEditing) {
    ASSERT_TRUE(driver.tap(screen->leaveEndTimeBtn()));
    const auto& picker = screen->timingEndDatePicker();
    EXPECT_FALSE(picker->isHidden());
    EXPECT_EQ(picker->minimumDate(), now());
    picker->pick(now() + 3 * 86400);
    const std::string later = DateExtensions::stringWithFormat(now() + 3 * 86400, "yyyy-MM-dd");
    EXPECT_EQ(screen->leaveEndTimeShowLabel()->text(), later);
    // The string kept for the end day follows the label and has the same dashed form.
    EXPECT_EQ(screen->timingEndStr, later);
    // No day before the one the picker was made on.
    picker->pick(now() - 86400);
    // Yesterday lies before the picker's minimum, so the pick lands on the minimum, today, and the
    // label leaves the later day chosen above.
    EXPECT_EQ(screen->leaveEndTimeShowLabel()->text(), DateExtensions::stringWithFormat(now(), "yyyy-MM-dd"));

    ASSERT_TRUE(screen->leaveReasonTextView()->focus());
    // Moving into the reason box closes the open picker. The next lines check the other direction:
    // opening a picker ends the editing, and the end picker stays closed while the begin picker is
    // open.
    EXPECT_TRUE(picker->isHidden());
    ASSERT_TRUE(driver.tap(screen->leaveBeginTimeBtn()));
    EXPECT_FALSE(screen->leaveReasonTextView()->isFirstResponder());
    EXPECT_FALSE(screen->timingBeginDatePicker()->isHidden());
    EXPECT_TRUE(picker->isHidden());

    ASSERT_TRUE(screen->leaveReasonTextView()->focus());
    // The middle of the screen lies below the reason box, on the screen's background.
    ASSERT_TRUE(driver.tap(screen->view()->subviews().front()));
    EXPECT_FALSE(screen->leaveReasonTextView()->isFirstResponder());
    EXPECT_TRUE(screen->timingBeginDatePicker()->isHidden());
}

}  // namespace
}  // namespace lumesca::test
