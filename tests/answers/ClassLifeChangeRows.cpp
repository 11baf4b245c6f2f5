/*
 * Plays changes made in attendance, class discussions and the feed's header picture whose sender
 * has left the page before the answer came, and tells whether the screens show the outcome. A
 * scene's prepare() installs server replies that turn on serverTookIt(), so one handler serves the
 * state before and after the change. sendAndLeave() then pushes a page, sends the command, waits
 * for the call to reach the server and pops back to where it began. screens() pairs a step that
 * opens a page and keeps it in a field with a check that reads that field, so the opening has to
 * run first.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ChangeAnswerFixture.h"
#include "ChangeScene.h"
#include "attendance/PCheckInTableViewCell.h"
#include "attendance/PCheckInViewController.h"
#include "attendance/ParentLeaveViewController.h"
#include "classspace/ClassSpaceDetailViewController.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/ClassSpaceTableViewCell.h"
#include "classspace/ClassSpaceViewController.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/DateExtensions.h"
#include "foundation/LoginKeys.h"
#include "platform/os/Clock.h"
#include "platform/img/Bitmap.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/ImagePickerController.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "widgets/RemoteImageView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Builds a new group on every call, so the discussion list and the feed opened with it never share
// one object.
std::shared_ptr<ADTIMGroup> classLifeGroup() {
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strId = "5001";
    group->m_strGroupName = "三年二班";
    return group;
}

// ---- Attendance ----

enum class LeaveChange { Ask, Cancel };

// The parent's attendance calendar for her child: she asks leave for today from the leave page over a
// calendar opened over what shows, or cancels today's leave on such a calendar, and goes back before the
// answer came. The calendar shows the leave asked, or no longer shows the leave cancelled.
class LeaveScene : public ChangeScene {
  public:
    // The scene keeps only a reference to the fixture, which therefore has to outlive it.
    LeaveScene(ChangeAnswerFixture& stage, LeaveChange change) : stage_(stage), change_(change) {}

    // The login and the child's id are set before any calendar is pushed, and the reply is worked
    // out anew for each request rather than fixed here.
    void prepare() override {
        ChangeAnswerFixture::logInAs("3");
        os::UserDefaults::standard()->setObject(KEY_CURRENT_CHILERENID, "7001");
        // Today is on leave before a cancel or once an asked leave was taken; after a cancel was, it is not.
        stage_.answer("getStudentAttendanceByMonth", [this](const ServerCall&) {
            // Comparing two booleans covers both changes. For Ask the right side is true, so leave
            // is listed once serverTookIt() is true; for Cancel it is false, so leave is listed
            // while serverTookIt() is still false.
            const bool onLeave = stage_.serverTookIt() == (change_ == LeaveChange::Ask);
            json days = json::array();
            if (onLeave) {
                // The day is taken from the clock at the time of the request, because showsLeave()
                // looks for the leave in the row of the current day; a fixed date would stop
                // matching.
                days.push_back({{"day", DateExtensions::stringWithFormat(os::now(), "yyyyMMdd")},
                                {"state", "2"},
                                {"reason", kReason},
                                {"canEdit", "0"}});
            }
            // Without leave the list of days is empty, but the reply still succeeds, so the
            // calendar gets a month in both cases.
            return json{{"result", "1"}, {"data", {{"kqList", days}}}};
        });
    }

    void sendAndLeave() override {
        // Taken before anything is pushed: the pop at the end returns here whether one page
        // (Cancel) or two (Ask) lie above it.
        const auto top = stage_.navigation->topViewController();
        const auto sender = openCalendar();
        // gtest's ASSERT macros return from the function at once and so need a void one. They fit
        // here, while openCalendar(), which returns a page, has to use EXPECT and a null result.
        ASSERT_TRUE(sender);
        if (change_ == LeaveChange::Ask) {
            // Proves the starting state. Were the leave already showing, the later check in
            // screens() would pass without the change having done anything.
            ASSERT_FALSE(showsLeave(*sender));
            ASSERT_TRUE(stage_.driver->tapText("请假"));
            // Lets the pushed leave page settle before it is read from the top of the navigation
            // stack.
            stage_.driver->runPending();
            const auto leave =
                std::dynamic_pointer_cast<ParentLeaveViewController>(stage_.navigation->topViewController());
            ASSERT_TRUE(leave);
            ASSERT_TRUE(stage_.driver->type(leave->leaveReasonTextView(), kReason));
            ASSERT_TRUE(stage_.driver->tapText("提交"));
            // Waits for the call itself, not for its answer. Popping earlier could take the page
            // away before the request had gone out.
            ASSERT_TRUE(stage_.waitForCalls("createAttendance", 1));
        } else {
            // The cancel needs a leave to work on; this also makes sure that dayRow() is not null
            // before the next line dereferences it.
            ASSERT_TRUE(showsLeave(*sender));
            ASSERT_TRUE(stage_.driver->tap(dayRow(*sender)->rightBtn()));
            ASSERT_TRUE(stage_.driver->answerAlert("确定"));
            ASSERT_TRUE(stage_.waitForCalls("delAttendance", 1));
        }
        // Drops all the pages above the starting one in a single step without animation, so the
        // sender is gone while its answer is outstanding.
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    // The lambdas capture this, so the returned list may be used only while the scene lives. The
    // check reads the calendar that the opening step stored.
    std::vector<ShownScreen> screens() override {
        // The same comparison as in the reply: after Ask the leave has to show (true == true),
        // after Cancel it must not (false == false).
        return {{"Calendar", [this] { calendar_ = openCalendar(); },
                 [this] { return showsLeave(*calendar_) == (change_ == LeaveChange::Ask); }}};
    }

  private:
    // One constant is typed as the reason, sent back in the server's reply and looked for in the
    // row; the three have to agree for showsLeave() to work.
    static constexpr const char* kReason = "发烧";

    // Pushes a new calendar and returns it once its month is in, or returns null when the registry
    // gives no controller of this type.
    std::shared_ptr<PCheckInViewController> openCalendar() {
        const auto calendar = std::dynamic_pointer_cast<PCheckInViewController>(
            ui::ClassRegistry::shared().createController("PCheckInViewController"));
        if (!calendar) {
            return nullptr;
        }
        // The value held before the push serves as the mark for "not loaded yet"; the wait below
        // ends when the calendar holds a different one. Reading it after the push could catch the
        // loaded month and leave the wait without an end.
        const auto empty = calendar->checkInDto();
        stage_.push(calendar);
        // Its month landed (the change's answer is still held, so not every reply is in).
        EXPECT_TRUE(stage_.waitUntil([&] { return calendar->checkInDto() != empty; }));
        // Waiting for every reply would not work here, since one of them is kept back on purpose.
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        stage_.driver->runPending();
        return calendar;
    }

    static std::shared_ptr<PCheckInTableViewCell> dayRow(const PCheckInViewController& calendar) {
        // The layout comes first so that the table has built its row from the present data before
        // the cell is asked for. The cast gives null when there is no such cell.
        calendar.checkInTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<PCheckInTableViewCell>(calendar.checkInTableView()->cellForRow({0, 0}));
    }

    // The row under the calendar shows today, the day it starts on.
    static bool showsLeave(const PCheckInViewController& calendar) {
        // A missing row, another text and a hidden label all count as no leave. The hidden test
        // matters because a label can keep its old text while it is not shown.
        const auto row = dayRow(calendar);
        return row && row->contentLabel()->text() == kReason && !row->contentLabel()->isHidden();
    }

    ChangeAnswerFixture& stage_;
    const LeaveChange change_;
    std::shared_ptr<PCheckInViewController> calendar_;
};

// ---- Class discussions ----

enum class DiscussionPageChange { Praise, DeleteFromList };

// The class's discussion list shows the teacher's discussion 100. She praises it from its detail, opened
// from a list over what shows, or deletes it from such a list, and goes back before the answer came. The
// list and the discussion's detail show the praise; the list no longer shows the deleted discussion.
class DiscussionPageScene : public ChangeScene {
  public:
    DiscussionPageScene(ChangeAnswerFixture& stage, DiscussionPageChange change) : stage_(stage), change_(change) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        // The list holds one discussion or none. Praise changes its count and flag from 0 to 1
        // together once taken; a taken deletion leaves the list empty. Its author is the logged-in
        // teacher, so it is her own to delete.
        stage_.answer("getdiscusslist", [this](const ServerCall&) {
            const bool took = stage_.serverTookIt();
            json list = json::array();
            if (!(took && change_ == DiscussionPageChange::DeleteFromList)) {
                const bool praised = took && change_ == DiscussionPageChange::Praise;
                list.push_back({{"id", 100},
                                {"userid", std::stoll(ChangeAnswerFixture::kUserId)},
                                {"userName", "李老师"},
                                {"message", "讨论"},
                                {"time", "2026-05-10 08:00:00"},
                                {"praise_count", praised ? 1 : 0},
                                {"ispraise", praised ? 1 : 0},
                                {"comment_count", 0}});
            }
            return json{{"result", "1"}, {"msglist", list}};
        });
        stage_.answer("getdiscusscommentlist",
                      [](const ServerCall&) { return json{{"result", "1"}, {"msglist", json::array()}}; });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto list = openList();
        if (change_ == DiscussionPageChange::Praise) {
            // Pins the count at 0 before the press, so that the 1 looked for later can come only
            // from this praise.
            ASSERT_EQ(praiseShown(*list), "赞(0)");
            const auto detail = openDetail(*list);
            ASSERT_TRUE(detail);
            ASSERT_TRUE(stage_.driver->tap(detail->m_btnPraise())) << stage_.driver->dump();
            ASSERT_TRUE(stage_.waitForCalls("praisediscuss", 1));
        } else {
            // The deletion starts with a long press on the row itself and goes out only after the
            // confirmation is tapped.
            ASSERT_TRUE(stage_.driver->longPress(visibleRow(*list), 1.5));
            ASSERT_TRUE(stage_.driver->tapText("确认"));
            ASSERT_TRUE(stage_.waitForCalls("deletediscuss", 1));
        }
        // For Praise this removes both the detail and the list beneath it, so neither sender page
        // is left to receive the answer.
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    // The detail is reached through a list of its own, not through the one kept in list_. For a
    // deletion classLifeChangeRows() names the list alone, as there is no discussion left to open.
    std::vector<ShownScreen> screens() override {
        return {{"List", [this] { list_ = openList(); },
                 [this] {
                     if (change_ == DiscussionPageChange::Praise) {
                         return praiseShown(*list_) == "赞(1)";
                     }
                     // Looks at both the page's data and the table's row count: the discussion
                     // must be gone from each of them.
                     return list_->discussions().empty() && list_->numberOfRows(*list_->tableView(), 0) == 0;
                 }},
                {"Detail", [this] { detail_ = openDetail(*openList()); },
                 [this] { return detail_ && detail_->m_btnPraise()->currentTitle() == "赞(1)"; }}};
    }

  private:
    // Opens a list that has loaded the discussion. It expects exactly one, so it suits only the
    // time before a deletion is taken; after that the server's list is empty and the wait fails.
    std::shared_ptr<ClassSpaceViewController> openList() {
        auto list = ui::make<ClassSpaceViewController>();
        // The group is handed over before the push, so the page knows its class by the time it
        // appears.
        list->initWithGroup(classLifeGroup());
        stage_.push(list);
        EXPECT_TRUE(stage_.waitUntil([&] { return list->discussions().size() == 1; }))
            << "the server still lists the discussion";
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return list;
    }

    // The row's detail, once its comments landed and their waiting view went.
    std::shared_ptr<ClassSpaceDetailViewController> openDetail(ClassSpaceViewController& list) {
        // Selects the row through the list's own handler instead of a tap; row 0 is the only
        // discussion the server lists.
        list.didSelectRow(*list.tableView(), {0, 0});
        const auto detail =
            std::dynamic_pointer_cast<ClassSpaceDetailViewController>(stage_.navigation->topViewController());
        if (!detail) {
            return nullptr;
        }
        // The condition does work of its own: each try moves the driver's time on by 1, which
        // gives the waiting view the time it needs to go. Only then can a tap reach the praise
        // button.
        EXPECT_TRUE(stage_.waitUntil([&] {
            stage_.driver->advance(1);
            return ui::ProgressHUD::allForView(detail->view()).empty();
        }));
        return detail;
    }

    static std::shared_ptr<ClassSpaceTableViewCell> visibleRow(const ClassSpaceViewController& list) {
        list.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ClassSpaceTableViewCell>(list.tableView()->cellForRow({0, 0}));
    }

    // Reads the title on the row's button. No row gives an empty string, which equals neither
    // "赞(0)" nor "赞(1)", so a missing row fails either comparison.
    static std::string praiseShown(const ClassSpaceViewController& list) {
        const auto row = visibleRow(list);
        return row ? row->m_labelFor()->currentTitle() : std::string();
    }

    ChangeAnswerFixture& stage_;
    const DiscussionPageChange change_;
    std::shared_ptr<ClassSpaceViewController> list_;
    std::shared_ptr<ClassSpaceDetailViewController> detail_;
};

// ---- The class feed's header picture ----

// The teacher's class feed shows the class's header picture; she picks a new one from the library on a feed
// opened over what shows, and goes back before the answer came. The feed shows the new picture.
class HeaderPictureScene : public ChangeScene {
  public:
    explicit HeaderPictureScene(ChangeAnswerFixture& stage) : stage_(stage) {}

    void prepare() override {
        ChangeAnswerFixture::logInAs("1");
        // The path alone tells the two states apart; the picture that is uploaded plays no part in
        // the reply.
        stage_.answer("getbackground", [this](const ServerCall&) {
            return json{{"ret", "0"}, {"backgroud", stage_.serverTookIt() ? kNewPicture : kOldPicture}};
        });
        // One fixed post, unaffected by the change: openFeed() waits for a feed of exactly one
        // post to know that the first page landed.
        stage_.answer("getClassSpaceListnew", [](const ServerCall&) {
            return json{{"ret", "0"},
                        {"list", json::array({{{"dynamic_id", "77"},
                                               {"name", "王老师"},
                                               {"userid", "3003"},
                                               {"time", "2026-05-10 08:00:00"},
                                               {"content", "春游"},
                                               {"content_type", 1},
                                               {"type", 0}}})}};
        });
    }

    void sendAndLeave() override {
        const auto top = stage_.navigation->topViewController();
        const auto sender = openFeed();
        ASSERT_TRUE(sender);
        ASSERT_TRUE(stage_.driver->tap(sender->picAds())) << stage_.driver->dump();
        ASSERT_TRUE(stage_.driver->answerAlert("相册"));
        // The picker is presented over the feed and not pushed, so it is found through the feed
        // and not on the navigation stack.
        const auto picker =
            std::dynamic_pointer_cast<sdk::ImagePickerController>(sender->presentedViewController());
        ASSERT_TRUE(picker);
        // An 8 by 8 bitmap is enough, since the check compares picture addresses and never looks
        // at pixels.
        ASSERT_TRUE(picker->pick(ui::Image::withBitmap(std::make_shared<img::Bitmap>(8, 8))));
        ASSERT_TRUE(stage_.waitForCalls("changebackground", 1));
        stage_.navigation->popToViewController(top, false);
        stage_.driver->runPending();
    }

    std::vector<ShownScreen> screens() override {
        return {{"Feed", [this] { feed_ = openFeed(); }, [this] { return shows(kNewPicture); }}};
    }

  private:
    static constexpr const char* kOldPicture = "bg/old.jpg";
    static constexpr const char* kNewPicture = "bg/new.jpg";

    // Compares the end of the address only, because the server sends a relative path such as
    // "bg/new.jpg" while the view holds an absolute URL. No URL counts as not shown.
    bool shows(const std::string& path) const {
        const auto& url = feed_->picAds()->imageURL();
        return url && url->absoluteString().ends_with(path);
    }

    std::shared_ptr<MainClassSpaceViewController> openFeed() {
        auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
        std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen)->initWithGroup_withSelected(classLifeGroup(), 0);
        auto feed = std::dynamic_pointer_cast<MainClassSpaceViewController>(screen);
        if (!feed) {
            return nullptr;
        }
        stage_.push(feed);
        // Its header picture and its first page landed.
        EXPECT_TRUE(stage_.waitUntil(
            [&] { return feed->picAds() && feed->picAds()->imageURL() && feed->posts().size() == 1; }));
        // The wait above ends with the first post and picture; this one takes in the other replies
        // still on their way, all but the one held back.
        EXPECT_TRUE(stage_.waitForEveryReplyButTheHeldOne());
        return feed;
    }

    ChangeAnswerFixture& stage_;
    std::shared_ptr<MainClassSpaceViewController> feed_;
};

}  // namespace

// A row's command is the one its scene's sendAndLeave() waits for, and its screen names are those
// given by screens(); a change to either has to be made in both places. The enum value passed to
// sceneOf picks the branch the scene plays, so two rows can share a class.
std::vector<ChangeRow> classLifeChangeRows() {
    // Carries both "result" and "ret" as success marks; the two leave rows share it, while the
    // others give only the mark their command's reply uses here.
    const json accepted = {{"result", "1"}, {"ret", "0"}, {"msg", "成功"}};
    return {
        {"LeaveRequest", "createAttendance", accepted, sceneOf<LeaveScene>(LeaveChange::Ask), {"Calendar"}},
        {"LeaveCancel", "delAttendance", accepted, sceneOf<LeaveScene>(LeaveChange::Cancel), {"Calendar"}},
        {"DiscussionPraise",
         "praisediscuss",
         {{"result", "1"}},
         sceneOf<DiscussionPageScene>(DiscussionPageChange::Praise),
         {"List", "Detail"}},
        // A deleted discussion's detail is not a screen of it: only the list shows it gone.
        {"DiscussionDeletion",
         "deletediscuss",
         {{"result", "1"}},
         sceneOf<DiscussionPageScene>(DiscussionPageChange::DeleteFromList),
         {"List"}},
        {"HeaderPicture", "changebackground", {{"ret", "0"}}, sceneOf<HeaderPictureScene>(), {"Feed"}},
    };
}

}  // namespace lumesca::test
