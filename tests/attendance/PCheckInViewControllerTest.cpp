/*
 * Drives the parent's attendance page against a scripted gateway, from the month request on
 * opening to the calendar marks, the day row and the requests sent by its buttons. The month's
 * reply has to be scripted before the page opens, because opening asks for it at once and the
 * helper waits until the day map has filled. A tap on a calendar day then decides what row 0 of
 * the table shows. The last test needs no page and fills a leave row directly from a record.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AttendanceScreenFixture.h"
#include "attendance/AttendanceCalendarCell.h"
#include "attendance/AttendanceCalendarView.h"
#include "attendance/PCheckInTableViewCell.h"
#include "attendance/PCheckInViewController.h"
#include "foundation/DateExtensions.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "screens/DetailImageViewController.h"
#include "support/LogCapture.h"

namespace lumesca::test {
namespace {

constexpr os::Seconds kDay = 86400;

class PCheckInViewControllerTest : public AttendanceScreenFixture {
  protected:
    static std::string dayText(os::Seconds moment) { return DateExtensions::stringWithFormat(moment, "yyyyMMdd"); }
    static std::string monthText(os::Seconds moment) { return DateExtensions::stringWithFormat(moment, "yyyyMM"); }

    // Builds a successful reply. The records must not be empty for a page opened through openPage,
    // which waits for a day to appear in the map.
    static nlohmann::json monthReply(const nlohmann::json& records) {
        return {{"result", 1}, {"data", {{"kqList", records}}}};
    }

    // Opened by its class name; waits for the month it asks for on opening.
    std::shared_ptr<PCheckInViewController> openPage() {
        auto page = std::dynamic_pointer_cast<PCheckInViewController>(
            ui::ClassRegistry::shared().createController("PCheckInViewController"));
        EXPECT_TRUE(page);
        // Taken before the page is shown, so that a test opening several pages waits for the new
        // request and not for one an earlier page sent.
        const auto asked = gatewayCalls("getStudentAttendanceByMonth");
        show(page);
        EXPECT_TRUE(waitForGatewayCalls("getStudentAttendanceByMonth", asked + 1));
        // A request reaching the gateway does not mean its reply has been parsed. Without this
        // wait the callers could read the calendar before its marks are there.
        EXPECT_TRUE(waitUntil([&] { return !page->checkInDto()->kqListDic->empty(); }));
        return page;
    }

    // The calendar must be showing the day asked for, since callers use the cell without checking
    // it for null.
    std::shared_ptr<AttendanceCalendarCell> dayCell(const PCheckInViewController& page, os::Seconds day) const {
        return std::dynamic_pointer_cast<AttendanceCalendarCell>(page.calendar()->cellForDate(day));
    }

    // A cell without a mark has no image. It is given as empty text, so that an expected mark of
    // "" in a table means no mark.
    static std::string markName(const AttendanceCalendarCell& cell) {
        const auto& image = cell.leaveSignImageView->image();
        return image ? image->name() : std::string();
    }

    // Null when row 0 holds another kind of cell, which is how the state table tells an empty row
    // from an attendance row.
    std::shared_ptr<PCheckInTableViewCell> dayRow(const PCheckInViewController& page) const {
        return std::dynamic_pointer_cast<PCheckInTableViewCell>(page.checkInTableView()->cellForRow({0, 0}));
    }

    double rowHeight(const PCheckInViewController& page) const {
        return page.checkInTableView()->rectForRow({0, 0}).height();
    }
};

// What one state code should give: the marks on three neighbouring days, then the title and height
// of the row shown after yesterday is tapped.
struct AttendanceDayCase {
    const char* state;
    const char* yesterdayMark;
    const char* todayMark;
    const char* tomorrowMark;
    const char* rowTitle;  // null: an empty row
    double rowHeight;
};

// The calendar and the day row read the codes through one table, so a day never says two things.
TEST_F(PCheckInViewControllerTest, CalendarMarksAndTheDayRowAgreeOnEveryState) {
    // Only state 2 marks tomorrow, as a leave can lie ahead; states 1 and 3 leave a future day
    // blank even though a record for it was sent. State 4 gives no mark and no attendance row, and
    // the row height is then 44.
    const AttendanceDayCase cases[] = {
        {"1", "attendance_normal_parent_image", "attendance_normal_parent_image", "", "按时到校", 50},
        {"2", "attendance_leave_future_parent_image", "attendance_leave_future_parent_image",
         "attendance_leave_future_parent_image", "请假", 80},
        {"3", "attendance_leave_absenteeism_parent_image", "attendance_leave_absenteeism_parent_image", "", "缺勤", 50},
        {"4", "", "", "", nullptr, 44},
    };
    const os::Seconds today = now();
    for (const auto& day : cases) {
        SCOPED_TRACE(day.state);
        nlohmann::json records = nlohmann::json::array();
        // All three days carry the same state, so a difference between their marks can come only
        // from the day's place before, on or after today.
        for (const os::Seconds moment : {today - kDay, today, today + kDay}) {
            records.push_back({{"day", dayText(moment)}, {"state", day.state}, {"reason", "发烧"}, {"canEdit", "1"}});
        }
        // Replaces the reply of the pass before, and has to come first because openPage asks for
        // the month straight away.
        answerOnGateway("getStudentAttendanceByMonth", monthReply(records));
        const auto page = openPage();
        EXPECT_EQ(markName(*dayCell(*page, today - kDay)), day.yesterdayMark);
        EXPECT_EQ(markName(*dayCell(*page, today)), day.todayMark);
        EXPECT_EQ(markName(*dayCell(*page, today + kDay)), day.tomorrowMark);

        ASSERT_TRUE(page->calendar()->tapDate(today - kDay));
        runPending();
        EXPECT_EQ(rowHeight(*page), day.rowHeight);
        const auto row = dayRow(*page);
        if (day.rowTitle) {
            ASSERT_TRUE(row);
            EXPECT_EQ(row->titleLabel()->text(), day.rowTitle);
        } else {
            EXPECT_FALSE(row);
        }
        navigation->popToRootViewController(false);
        runPending();
        advance(3);
    }
}

TEST_F(PCheckInViewControllerTest, DaysAreColouredByTheirPlaceInTimeAndNeighbouringMonthsShowNothing) {
    const os::Seconds today = now();
    answerOnGateway("getStudentAttendanceByMonth",
                    monthReply({{{"day", dayText(today)}, {"state", "1"}}}));
    const auto page = openPage();
    const auto todayCell = dayCell(*page, today);
    // Before any tap, today is white text on a filled layer, yesterday is black and tomorrow light
    // gray.
    EXPECT_EQ(todayCell->titleLabel()->textColor(), ui::Color::white());
    EXPECT_FALSE(todayCell->backgroundLayer()->isHidden());
    EXPECT_EQ(todayCell->backgroundLayer()->backgroundColor(), ui::Color::rgb(53, 195, 169));
    EXPECT_EQ(dayCell(*page, today - kDay)->titleLabel()->textColor(), ui::Color::black());
    EXPECT_EQ(dayCell(*page, today + kDay)->titleLabel()->textColor(), ui::Color::lightGray());
    EXPECT_EQ(todayCell->borderWidth(), 0.5);

    ASSERT_TRUE(page->calendar()->tapDate(today));
    runPending();
    // Fetched again after the tap, so the checks hold whether or not the calendar rebuilt its
    // cells. Selecting today turns its text from white to black and puts a border of 2 on the
    // layer.
    const auto selected = dayCell(*page, today);
    EXPECT_EQ(selected->titleLabel()->textColor(), ui::Color::black());
    EXPECT_EQ(selected->backgroundLayer()->borderWidth(), 2);
    EXPECT_EQ(selected->backgroundLayer()->borderColor(), ui::Color::hex("#4F4F4F"));

    // Placeholders fill the grid around the shown month. Their number depends on the month, so the
    // loop takes whichever cells say they are one.
    for (const auto& cell : page->calendar()->cells()) {
        if (cell->isPlaceholder()) {
            EXPECT_TRUE(cell->titleLabel()->isHidden());
            EXPECT_FALSE(std::dynamic_pointer_cast<AttendanceCalendarCell>(cell)->leaveSignImageView->image());
        }
    }
}

TEST_F(PCheckInViewControllerTest, HeaderButtonsAskForTheNeighbouringMonthsAndALateReplyKeepsTheShownMarks) {
    const os::Seconds today = now();
    answerOnGateway("getStudentAttendanceByMonth", monthReply({{{"day", dayText(today)}, {"state", "1"}}}));
    const auto page = openPage();
    EXPECT_EQ(servers.gateway.lastCall("getStudentAttendanceByMonth")->field("month"), monthText(today));
    EXPECT_EQ(servers.gateway.lastCall("getStudentAttendanceByMonth")->field("studentid"), "7001");

    // The previous month's reply is held back while the page moves on to the month after it.
    const auto gate = std::make_shared<ReplyGate>();
    // Both months are counted from today and not from each other, as the page ends up on the one
    // after today's.
    const os::Seconds previous = page->calendar()->days().addingMonths(today, -1);
    const os::Seconds following = page->calendar()->days().addingMonths(today, 1);
    // The previous month's reply names today as its day. If the page took it in late, today would
    // turn up in the map, which the last check looks for. Other months are answered at once with a
    // day in the year 2000, a marker showing that one of those replies was applied.
    servers.gateway.onCommand("getStudentAttendanceByMonth", [gate, previous, today](const ServerCall& call) {
        if (call.field("month") == DateExtensions::stringWithFormat(previous, "yyyyMM")) {
            auto reply = ServerReply::encrypted(
                monthReply({{{"day", DateExtensions::stringWithFormat(today, "yyyyMMdd")}, {"state", "3"}}}));
            reply.gate = gate;
            return reply;
        }
        return ServerReply::encrypted(monthReply({{{"day", "20000101"}, {"state", "1"}}}));
    });
    ASSERT_TRUE(driver.tap(page->headView()->perviousMothBtn));
    runPending();
    // Quick taps: the next ones land before the spinner of the first request covers the page.
    ASSERT_TRUE(waitForGatewayCalls("getStudentAttendanceByMonth", 2));
    EXPECT_EQ(servers.gateway.lastCall("getStudentAttendanceByMonth")->field("month"), monthText(previous));
    // The handler is called directly, so nothing lying over the button can stop it. The first call
    // returns from the previous month to today's, the second goes on to the following one.
    page->nextMothBtnActionLCCalendarSelectorHeaderDelegate(*page->headView()->nextMonthBtn);
    runPending();
    page->nextMothBtnActionLCCalendarSelectorHeaderDelegate(*page->headView()->nextMonthBtn);
    runPending();
    // Four requests in all: the opening one, then the previous, the current and the following
    // month.
    ASSERT_TRUE(waitForGatewayCalls("getStudentAttendanceByMonth", 4));
    // The last two requests race each other to the server, so the month after is among what was asked, in
    // either order.
    std::vector<std::string> askedMonths;
    for (const auto& call : servers.gateway.calls()) {
        if (call.command == "getStudentAttendanceByMonth") {
            // The field is optional, so a request without a month goes in as empty text and the
            // Contains check can still run.
            askedMonths.push_back(call.field("month").value_or(""));
        }
    }
    EXPECT_THAT(askedMonths, ::testing::Contains(monthText(following)));
    // The marker day shows that a newer reply has been applied, so the held reply is let go only
    // when there is something for it to overwrite.
    ASSERT_TRUE(waitUntil([&] { return page->checkInDto()->kqListDic->count("20000101") == 1; }));

    // Starts before the gate opens, so the line about the dropped reply cannot be written ahead of
    // the capture.
    const LogCapture log;
    gate->open();
    // Proof that the late reply did arrive and was turned away. Without this wait the two checks
    // below could pass simply because the reply was still on its way.
    ASSERT_TRUE(waitUntil([&] { return log.contains("attendance of " + monthText(previous) + " dropped"); }))
        << log.text();
    EXPECT_EQ(page->checkInDto()->kqListDic->count("20000101"), 1u);
    EXPECT_EQ(page->checkInDto()->kqListDic->count(dayText(today)), 0u);
}

TEST_F(PCheckInViewControllerTest, CancellingALeaveAsksFirstAndSendsTheChosenDay) {
    const os::Seconds yesterday = now() - kDay;
    // A leave with canEdit "0" and a photo is the combination that shows both buttons of the row.
    answerOnGateway("getStudentAttendanceByMonth",
                    monthReply({{{"day", dayText(yesterday)},
                                 {"state", "2"},
                                 {"reason", "看病"},
                                 {"canEdit", "0"},
                                 {"photo", "http://127.0.0.1:1/p.jpg"}}}));
    answerOnGateway("delAttendance", {{"result", "1"}, {"msg", "取消成功"}});
    const auto page = openPage();
    ASSERT_TRUE(page->calendar()->tapDate(yesterday));
    runPending();
    const auto row = dayRow(*page);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->contentLabel()->text(), "看病");
    EXPECT_FALSE(row->rightBtn()->isHidden());
    EXPECT_FALSE(row->lookPhotoBtn()->isHidden());
    EXPECT_LT(row->rightBtn()->frame().minY(), row->lookPhotoBtn()->frame().minY());

    ASSERT_TRUE(driver.tap(row->rightBtn()));
    // This answer is the alert's way out and does not cancel the leave, so no delAttendance may
    // follow. The other answer, further down, is the one that sends it.
    ASSERT_TRUE(driver.answerAlert("取消"));
    runPending();
    EXPECT_EQ(gatewayCalls("delAttendance"), 0u);

    // Counted before the confirmation, so the reload after a successful cancel shows up as one
    // more request.
    const auto months = gatewayCalls("getStudentAttendanceByMonth");
    ASSERT_TRUE(driver.tap(row->rightBtn()));
    ASSERT_TRUE(driver.answerAlert("确定"));
    ASSERT_TRUE(waitForGatewayCalls("delAttendance", 1));
    EXPECT_EQ(servers.gateway.lastCall("delAttendance")->field("date"), dayText(yesterday));
    ASSERT_TRUE(waitUntil([&] { return tipShown("取消成功"); }));
    // Success asks for the month again.
    EXPECT_TRUE(waitForGatewayCalls("getStudentAttendanceByMonth", months + 1));

    // The month was asked for again, so the row is fetched anew instead of relying on the one from
    // before.
    const auto shown = dayRow(*page);
    ASSERT_TRUE(shown);
    // Calling the action directly keeps the check free of whatever may still cover the row, such
    // as the tip just shown.
    shown->lookPhotoBtnAction(*shown->lookPhotoBtn());
    runPending();
    // The photo page is presented over the navigation and not pushed onto it, so the top
    // controller would not be the one to look at.
    const auto pager = std::dynamic_pointer_cast<DetailImageViewController>(navigation->presentedViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->imagesArr(), std::vector<std::string>{"http://127.0.0.1:1/p.jpg"});
}

// One leave record's canEdit and photo, with the buttons its row should then show.
struct LeaveRowCase {
    const char* canEdit;
    bool photo;
    bool cancelShown;
    bool photoShown;
};

TEST_F(PCheckInViewControllerTest, TheLeaveRowOffersWhatCanEditAndThePhotoAllow) {
    // Cancelling is offered for "0" alone. The photo button needs a photo and also a canEdit of
    // "0" or "1": with "5" the photo is there but its button stays hidden.
    const LeaveRowCase cases[] = {
        {"0", true, true, true}, {"0", false, true, false}, {"1", true, false, true},
        {"1", false, false, false}, {"5", true, false, false},
    };
    for (const auto& leave : cases) {
        SCOPED_TRACE(std::string(leave.canEdit) + (leave.photo ? " with photo" : ""));
        auto record = std::make_shared<KqListDataModelDTO>();
        record->state = "2";
        record->canEdit = leave.canEdit;
        record->photo = leave.photo ? "http://p/1.jpg" : "";
        auto row = ui::make<PCheckInTableViewCell>(PCheckInTableViewCell::kLeaveIdentifier);
        row->creatPCheckInTableViewCellLeaveItem(record);
        // The cell tells whether a button is hidden and the table whether it is shown, hence the
        // negation.
        EXPECT_EQ(!row->rightBtn()->isHidden(), leave.cancelShown);
        EXPECT_EQ(!row->lookPhotoBtn()->isHidden(), leave.photoShown);
    }
}

}  // namespace
}  // namespace lumesca::test
