/*
 * Checks what a single list row shows and reports, without a list around it. Each test decodes
 * records from gateway-style rows with record(), fills a cell from makeRow() through one of its
 * filling methods, and reads back texts, frames and visible buttons. Presses end up in
 * ListRowReports, the cell's delegate, as short strings in order; the answer to a cancellation
 * arrives there through the notification centre. Cells are refilled on purpose in several tests,
 * since a table hands the same cell one message after another. A separate test at the end covers
 * the roll-call form of PHomeAndeSchoolCell.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HomeSchoolListFixture.h"
#include "foundation/FontSizeUtil.h"
#include "homeschool/HomeSchoolMessageChanges.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/PHomeAndeSchoolCell.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// Turns each delegate call into a string such as "share C3" or "call 4", so that one comparison
// checks which calls came, in what order and for which message.
class ListRowReports : public HomeworkListTableViewCellDelegate {
  public:
    void callPhoneBtnActionHomeworkListTableViewCellDelegate_indexPath(
        ui::Control&, const ui::IndexPath& indexPath) override {
        reports.push_back("call " + std::to_string(indexPath.section));
    }
    void needRefreshWithMessageID(const std::string& messageId) override {
        reports.push_back("refresh " + messageId);
    }
    void shareBtnClickWithMessageID(const std::string& messageId) override {
        reports.push_back("share " + messageId);
    }
    std::vector<std::string> reports;
};

class ListRowTest : public HomeSchoolListFixture {
  protected:
    void SetUp() override {
        HomeSchoolListFixture::SetUp();
        // The rows here sit in no table, but the cancel question needs a screen to appear on, so
        // the driver gets a bare one.
        driver.emplace(ui::make<ui::ViewController>());
        // A cancellation's answer reaches the lists through its owner's announcement, not the row.
        cancelAnswers_ = os::NotificationCenter::defaultCenter().observe(
            HomeSchoolMessageChanges::kTimedSendCancelAnswered, [this](const os::Notification& answered) {
                reports->reports.push_back("refresh " + answered.userInfo.value("id", std::string()));
            });
    }

    // `btnTag` names the column the row belongs to; 0 stands for none and takes the share button
    // away. Contacts, login and network setting are best stored before the row is filled, as the
    // tests here do.
    std::shared_ptr<HomeworkListTableViewCell> makeRow(int btnTag = 0) {
        auto cell = ui::make<HomeworkListTableViewCell>("row");
        cell->delegate = reports;
        cell->btnTagNumber = btnTag;
        return cell;
    }
    // The record goes through the same decoding as a gateway row. `fields` replaces the defaults,
    // so record({{"id", "A1"}}) is the standard message under another id.
    static std::shared_ptr<HomeworkListOutboxListDTO> record(json fields) {
        auto decoded = std::make_shared<HomeworkListOutboxListDTO>();
        decoded->encodeFromDictionary(row("91", "2", "周五春游", std::move(fields)));
        return decoded;
    }
    // A button counts as shown when it exists, sits in a view and is not hidden. Rows drop a
    // button in different ways, and this treats them alike.
    static bool shows(const std::shared_ptr<ui::View>& view) {
        return view && view->superview() && !view->isHidden();
    }

    // Declared before the observer token, so the token is destroyed first and the observer's
    // target is still there at that moment.
    std::shared_ptr<ListRowReports> reports = std::make_shared<ListRowReports>();
    os::ObserverToken cancelAnswers_;
};

// Walks the rules for a card's tag and its three buttons. A sent card offers cancel for isCancle
// "1", share for "0" and neither when the state is null, and share also needs a column tag. A
// received card offers call only with the class network open and a sender who is a stored contact
// with a short number. The teacher stays logged in throughout; the filling method and the column
// tag make the difference.
TEST_F(ListRowTest, CardsShowTheTagsAndButtonsTheirRecordCallsFor) {
    logInTeacher();
    addContact("6001", "张老师", "6601");
    // Contact 6002 has no short number and 6999 is never stored, so the two reasons for a missing
    // call button are covered separately.
    addContact("6002", "李老师", "");
    struct Case {
        std::string name;
        bool sentCard;
        int btnTag;
        json fields;
        bool latticeOpen;
        std::string tag;
        bool cancel;
        bool share;
        bool call;
    };
    // Code "10" has no tag on a sent card but reads "回复" on a received one. The score case passes
    // its type as the number 4, so decoding has to accept numbers as well as strings.
    const std::vector<Case> cases{
        {"sent, timed", true, 2001, {{"isCancle", "1"}}, true, "通知", true, false, false},
        {"sent, gone out", true, 2001, {{"isCancle", "0"}}, true, "通知", false, true, false},
        {"sent, cancel state unknown",
         true,
         2001,
         {{"isCancle", nullptr}},
         true,
         "通知",
         false,
         false,
         false},
        {"sent, untagged column", true, 0, {{"isCancle", "0"}}, true, "通知", false, false, false},
        {"sent, second notice code", true, 2001, {{"messageType", "10"}}, true, "", false, true, false},
        {"sent, score", true, 2001, {{"messageType", 4}}, true, "成绩", false, true, false},
        {"received by a teacher", false, 0, {{"messageType", "10"}}, true, "回复", false, false, true},
        {"received by a parent, timed", false, 2001, {{"isCancle", "1"}}, true, "通知", false, true, true},
        {"received, no class network", false, 2001, json::object(), false, "通知", false, true, false},
        {"received, no short number", false, 0, {{"sendUserId", "6002"}}, true, "通知", false, false, false},
        {"received, not a contact", false, 0, {{"sendUserId", "6999"}}, true, "通知", false, false, false},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        // Set before the row is made and filled, so the row sees the setting that belongs to its
        // case.
        setLatticeOpen(shape.latticeOpen);
        const auto cell = makeRow(shape.btnTag);
        if (shape.sentCard) {
            cell->homeAndeSchoolTeacherItem_content({0, 0}, record(shape.fields));
        } else {
            cell->homeAndeSchoolParentItem_content({0, 0}, record(shape.fields));
        }
        EXPECT_EQ(cell->homeAndSchoolTypeLabel()->text(), shape.tag);
        EXPECT_EQ(shows(cell->cancleBtn()), shape.cancel);
        EXPECT_EQ(shows(cell->shareBtn()), shape.share);
        EXPECT_EQ(shows(cell->callPhoneBtn()), shape.call);
        EXPECT_EQ(cell->viewAllContentLabel()->text(), shape.sentCard ? "发送详情" : "查看详情");
        EXPECT_EQ(cell->replayBtn(), nullptr) << "no reply control";
    }
}

// Spoken names tell apart buttons that look the same on every card. The first case uses the
// defaults of row(): kind "2" and a time cut to 2016-05-03. The second replaces sender, kind and
// time, so each part of the name has to come from the record.
TEST_F(ListRowTest, ACardsCallAndShareButtonsAreNamedAfterItsSenderAndItsKindAndDate) {
    logInTeacher();
    addContact("6001", "张老师", "6601");
    addContact("6003", "王老师", "6603");
    setLatticeOpen(true);
    struct Case {
        json fields;
        std::string call;
        std::string share;
    };
    const std::vector<Case> cases{
        {json::object(), "张老师，打电话", "通知 2016-05-03，分享"},
        {{{"sendUserId", "6003"},
          {"sendUserName", "王老师"},
          {"messageType", 4},
          {"recvTime", "2016-05-04 09:00:00"}},
         "王老师，打电话",
         "成绩 2016-05-04，分享"},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.call);
        const auto cell = makeRow(HomeworkListTableViewCell::kShareColumnTag);
        cell->homeAndeSchoolParentItem_content({0, 0}, record(shape.fields));
        EXPECT_EQ(ui::spokenName(*cell->callPhoneBtn()), shape.call);
        EXPECT_EQ(ui::spokenName(*cell->shareBtn()), shape.share);
    }
}

// recipientLine() shows at most two names and then the total: three classes give the first two and
// "等3人", where 3 counts all of them and not the rest. A trailing separator adds no recipient, so
// "一班;二班;三班;" is still 3. Up to two parts are kept as they came, stray separators included, and a
// missing or empty list leaves the bare label without a space.
TEST_F(ListRowTest, TheNameLineNamesTheRecipientsForATeacherAndTheSenderOtherwise) {
    struct Case {
        std::optional<std::string> recipients;
        std::string line;
    };
    const std::vector<Case> cases{
        {"一班;二班;三班", "收件人: 一班;二班等3人"},
        {"一班;二班;三班;", "收件人: 一班;二班等3人"},
        {"一班;二班", "收件人: 一班;二班"},
        {"一班", "收件人: 一班"},
        {"一班;", "收件人: 一班;"},
        {";二班", "收件人: ;二班"},
        {"", "收件人:"},
        {std::nullopt, "收件人:"},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.recipients.value_or("<none>"));
        EXPECT_EQ(HomeworkListTableViewCell::recipientLine(shape.recipients), shape.line);
    }

    logInTeacher();
    auto cell = makeRow(2001);
    cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"recvUserName", "一班;二班;三班"}}));
    EXPECT_EQ(cell->homeworkTittle()->text(), "收件人: 一班;二班等3人");
    logInParent({});
    cell = makeRow(2001);  // a row reads the role once
    // The same filling method now names the sender, because the role of the logged-in user decides
    // the line and not the kind of card.
    cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"recvUserName", "一班;二班;三班"}}));
    EXPECT_EQ(cell->homeworkTittle()->text(), "来自:张老师");
    cell->homeAndeSchoolParentItem_content({0, 0}, record(json::object()));
    EXPECT_EQ(cell->homeworkTittle()->text(), "来自:张老师");
}

// A card is its text plus 115 points, and the height computed for the table has to equal the
// height drawn, or cards would overlap or leave gaps. On a screen 375 wide the text is measured at
// 315, the card is 355 wide, and a text 40 high makes a card of 155.
TEST_F(ListRowTest, TheCardGrowsWithTheMeasuredTextAndShowsTheDateAlone) {
    logInTeacher();
    const double width = ui::Screen::main().width();
    const std::string shortText = "明天带尺子";
    const std::string longText(600, 'x');
    for (const std::string& text : {shortText, longText}) {
        // Measured at the width the text view gets, the screen less 60; another width would wrap
        // the long text differently and give another height.
        const double measured = FontSizeUtil::sizeOfString_withFont_withWidth(text, ui::Font::system(16),
                                                                              static_cast<int>(width - 60))
                                    .height;
        const auto cell = makeRow();
        cell->homeAndeSchoolParentItem_content({0, 0}, record({{"messageContent", text}}));
        EXPECT_EQ(cell->homeAndSchoolBackgroundView()->frame(),
                  (ui::Rect{10, 0, width - 20, measured + 115}));
        EXPECT_EQ(cell->homeworkContentTextView()->frame(), (ui::Rect{20, 50, width - 60, measured}));
        EXPECT_EQ(HomeworkListTableViewCell::cardHeightForContent(text), measured + 115);
    }
    EXPECT_GT(HomeworkListTableViewCell::cardHeightForContent(longText),
              HomeworkListTableViewCell::cardHeightForContent(shortText) + 100);

    // A record's height is measured once, and again when its text or the screen width changes.
    const auto message = record({{"messageContent", shortText}});
    EXPECT_EQ(HomeworkListTableViewCell::cardHeightForRecord(*message),
              HomeworkListTableViewCell::cardHeightForContent(shortText));
    // Changing the text in the same record must not bring back the height already kept for the
    // short one.
    message->messageContent = longText;
    EXPECT_EQ(HomeworkListTableViewCell::cardHeightForRecord(*message),
              HomeworkListTableViewCell::cardHeightForContent(longText));
    // The expected value is measured afresh at the new text width, 320 - 60 = 260, so a height
    // kept from the former width would show up as a difference.
    ui::Screen::main().set(320, 568);  // the fixture puts the default screen back
    EXPECT_EQ(HomeworkListTableViewCell::cardHeightForRecord(*message),
              HomeworkListTableViewCell::cardHeightForContent(longText));

    struct Case {
        json recvTime;
        std::string shown;
    };
    // The date is the first ten UTF-16 units of the time. Shorter text stays whole and null
    // becomes empty. An emoji takes two units, so six of them are cut to five, with no half
    // character left over.
    const std::vector<Case> cases{
        {"2016-05-03 08:30:00", "2016-05-03"}, {"2016-05", "2016-05"}, {nullptr, ""}, {"😀😀😀😀😀😀", "😀😀😀😀😀"}};
    // Cards and compact rows alike: a whole time would not fit the compact rows' 100 points.
    using Fill = std::function<void(HomeworkListTableViewCell&, std::shared_ptr<HomeworkListOutboxListDTO>)>;
    const std::vector<Fill> fills{
        [](auto& cell, auto message) {
            cell.homeAndeSchoolParentItem_content({0, 0}, std::move(message));
        },
        [](auto& cell, auto message) {
            cell.homeworkItem_content({0, 0}, std::move(message));
        },
        [](auto& cell, auto message) {
            cell.officeMessageItem_content_sendOrReceive({0, 0}, std::move(message), "2");
        }};
    // Four times through three filling methods, each with a new row, so nothing shown can come
    // from an earlier fill.
    for (const auto& [recvTime, shown] : cases) {
        for (std::size_t fill = 0; fill < fills.size(); ++fill) {
            const auto cell = makeRow();
            fills[fill](*cell, record({{"recvTime", recvTime}}));
            EXPECT_EQ(cell->homeworkSenTime()->text(), shown) << recvTime.dump() << ", fill " << fill;
        }
    }
    // An empty subject hides the tag and also takes its width to 0, so no empty box is left in the
    // card.
    const auto untagged = makeRow();
    untagged->homeAndeSchoolParentItem_content({0, 0}, record({{"subjectName", ""}}));
    EXPECT_TRUE(untagged->homeworkListDate()->isHidden());
    EXPECT_EQ(untagged->homeworkListDate()->frame().width(), 0);
}

// The question must keep the id it was opened for. Here the row goes from A1 to B2 while the
// question is up, and confirming has to cancel A1; reading the row's current record at that point
// would cancel the wrong message.
TEST_F(ListRowTest, TheCancelQuestionIsAboutTheMessageShownWhenItOpened) {
    logInTeacher();
    gateway.onCommand("cancleSend", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}});
    });
    const auto cell = makeRow(2001);
    cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"id", "A1"}, {"isCancle", "1"}}));
    cell->cancleBtnClicked(*cell->cancleBtn());
    ASSERT_TRUE(driver->findByText("确定要取消定时发送吗?"));

    // The table hands the row to another message while the question is up.
    cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"id", "B2"}, {"isCancle", "1"}}));
    ASSERT_TRUE(answerCommonAlert(1));
    // The cancellation goes over the network, so its announcement arrives some time after the
    // alert is answered.
    ASSERT_TRUE(waitUntil([this] { return !reports->reports.empty(); }));
    EXPECT_EQ(gateway.lastCall("cancleSend")->field("id"), "A1");
    EXPECT_EQ(reports->reports, std::vector<std::string>{"refresh A1"});
}

// The two reports identify the row differently: sharing passes the message id, calling passes the
// index path, of which the section is recorded here.
TEST_F(ListRowTest, RowButtonsReportToTheList) {
    logInParent({});
    addContact("6001", "张老师", "6601");
    setLatticeOpen(true);
    const auto cell = makeRow(2001);
    cell->homeAndeSchoolParentItem_content({4, 0}, record({{"id", "C3"}}));
    cell->shareBtnClick(*cell->shareBtn());
    cell->callPhoneBtnAction(*cell->callPhoneBtn());
    EXPECT_EQ(reports->reports, (std::vector<std::string>{"share C3", "call 4"}));
}

// Scrolling hands one row record after record, and a compact fill in between: the card keeps one cancel and
// one share button, and each press reports once, for the message shown last.
TEST_F(ListRowTest, ARowFilledAgainAndAgainKeepsOneOfEachButtonWithOneAction) {
    logInTeacher();
    gateway.onCommand("cancleSend", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}});
    });
    const auto cell = makeRow(2001);
    cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"id", "D1"}, {"isCancle", "0"}}));
    // The compact layout handles its cancel button differently from the card, so this fill in
    // between shows whether the card finds its own buttons again afterwards.
    cell->officeMessageItem_content_sendOrReceive({0, 0}, record({{"id", "D2"}, {"isCancle", "1"}}), "2");
    for (const char* id : {"D3", "D4", "D5"}) {
        cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"id", id}, {"isCancle", "0"}}));
    }
    // Counts the buttons placed directly on the card, hidden ones included. A fill that added a
    // new button each time would raise the number even if the old ones could not be seen.
    const auto buttonsOnCard = [&cell] {
        std::size_t buttons = 0;
        for (const auto& view : cell->homeAndSchoolBackgroundView()->subviews()) {
            buttons += std::dynamic_pointer_cast<ui::Button>(view) ? 1 : 0;
        }
        return buttons;
    };
    EXPECT_EQ(buttonsOnCard(), 2u) << "the cancel and the share button";
    // Sent as a control event, not by calling the handler, so an action attached again on each of
    // the fills would report more than once.
    cell->shareBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(reports->reports, std::vector<std::string>{"share D5"});

    // The state changes from sent to timed: share gives way to cancel, and the count stays at two
    // because the buttons are hidden and shown, not removed and added.
    cell->homeAndeSchoolTeacherItem_content({0, 0}, record({{"id", "D6"}, {"isCancle", "1"}}));
    EXPECT_EQ(buttonsOnCard(), 2u);
    ASSERT_TRUE(shows(cell->cancleBtn()));
    EXPECT_FALSE(shows(cell->shareBtn()));
    EXPECT_EQ(cell->cancleBtn()->currentTitle(), HomeworkListTableViewCell::kCancelTitle);
    cell->cancleBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(driver->findAllByText("确定要取消定时发送吗?").size(), 1u) << "one press, one question";
    ASSERT_TRUE(answerCommonAlert(1));
    // "share D5" is the first report, so the second is the answer to this cancellation.
    ASSERT_TRUE(waitUntil([this] { return reports->reports.size() == 2; }));
    EXPECT_EQ(gateway.lastCall("cancleSend")->field("id"), "D6");
}

// Covers the filling methods for the compact layouts, each on a row of its own. They differ in
// where the name line comes from (recipients, sender or a given title) and in what the tag holds.
TEST_F(ListRowTest, CompactRowsShowANameLineAPreviewAndTheirTag) {
    logInTeacher();
    const double width = ui::Screen::main().width();

    auto homework = makeRow();
    homework->homeworkItem_content({0, 0}, record(json::object()));
    EXPECT_EQ(homework->homeworkTittle()->text(), "一班;二班") << "a teacher sees the recipients";
    EXPECT_EQ(homework->homeworkContent()->text(), "周五春游");
    EXPECT_EQ(homework->homeworkListDate()->text(), "[语文]");
    EXPECT_EQ(homework->homeworkTittle()->frame(), (ui::Rect{60, 10, width - 180, 20}));
    // The separator is half a point high and starts at 69.5, so it ends exactly at 70.
    EXPECT_EQ(homework->line()->frame(), (ui::Rect{0, 69.5, width, 0.5}));

    auto office = makeRow();
    // The last argument picks the name line: "1" shows the sender here, and "3" below leaves it
    // empty.
    office->officeMessageItem_content_sendOrReceive({0, 0}, record({{"isCancle", "1"}}), "1");
    EXPECT_EQ(office->homeworkTittle()->text(), "张老师");
    ASSERT_TRUE(office->cancleBtn());
    EXPECT_EQ(office->cancleBtn()->frame(), (ui::Rect{width - 100, 35, 100, 30}));
    // The same row is filled again, and its cancel button is now gone altogether. A card keeps the
    // button and hides it instead.
    office->officeMessageItem_content_sendOrReceive({0, 0}, record({{"isCancle", "0"}}), "3");
    EXPECT_EQ(office->homeworkTittle()->text(), "");
    EXPECT_FALSE(office->cancleBtn()) << "no cancel for a message that went out";

    auto notice = makeRow();
    // Kind "10" reads "[通知]" in a compact notice row, although a received card tags the same kind
    // as "回复".
    notice->notificationItem_content({0, 0}, record({{"messageType", "10"}}));
    EXPECT_EQ(notice->homeworkListDate()->text(), "[通知]");
    EXPECT_EQ(notice->homeworkTittle()->text(), "张老师");

    auto templateRow = makeRow();
    // Templates have no message record; title and content are passed as plain strings.
    templateRow->creatTemplateItem_content({0, 0}, "春游通知", "周五春游，请带水");
    EXPECT_EQ(templateRow->homeworkTittle()->text(), "春游通知");
    EXPECT_EQ(templateRow->homeworkContent()->text(), "周五春游，请带水");

    auto dictionaryRow = makeRow();
    // This form reads the keys "time", "content" and "tittle", spelled exactly so, and puts the
    // time where other rows show their tag.
    dictionaryRow->homeworkListItem_content({0, 0},
                                            {{"time", "05-03"}, {"content", "正文"}, {"tittle", "标题"}});
    EXPECT_EQ(dictionaryRow->homeworkListDate()->text(), "05-03");
    EXPECT_EQ(dictionaryRow->homeworkContent()->text(), "正文");
    EXPECT_EQ(dictionaryRow->homeworkTittle()->text(), "标题");

    auto comment = makeRow();
    // For a teacher the comment row names the recipients, as the homework row does, but its tag
    // sits 90 points from the right edge.
    comment->notificationCommentItem_content({0, 0}, record(json::object()));
    EXPECT_EQ(comment->homeworkTittle()->text(), "一班;二班");
    EXPECT_EQ(comment->homeworkListDate()->frame(), (ui::Rect{width - 90, 10, 60, 20}));
}

}  // namespace
}  // namespace lumesca::test

namespace lumesca::test {
namespace {

TEST(PHomeAndeSchoolCellTest, TheRollCallFormHidesTheDetailAndCentresTheTitle) {
    const double width = ui::Screen::main().width();
    for (const bool rollCall : {false, true}) {
        SCOPED_TRACE(rollCall);
        const auto holder = PHomeAndeSchoolCell::initWithIsRollCall(rollCall);
        ASSERT_TRUE(holder->cell && holder->icon && holder->titleLabel && holder->detailLabel);
        EXPECT_EQ(holder->titleLabel->superview(), holder->cell->contentView());
        EXPECT_EQ(holder->detailLabel->isHidden(), rollCall);
        EXPECT_EQ(holder->accessoryIcon->frame().maxX(), width - 11.5);
        const ui::Rect title = holder->titleLabel->frame();
        if (rollCall) {
            EXPECT_EQ(title.y() + title.height() / 2, holder->cell->frame().height() / 2);
        }
    }
}

}  // namespace
}  // namespace lumesca::test
