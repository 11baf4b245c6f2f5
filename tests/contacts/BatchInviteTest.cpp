/*
 * Drives the batch invitation screen by taps against a scripted gateway and compares three
 * results: the rows shown, the member pairs in the request, and the login type stored in the local
 * contact table. The fixture logs a teacher in and stores one class before each screen test, so
 * row paths and user ids refer to that same seed. A typical test scripts the reply, opens the
 * screen, picks rows, confirms, and waits for the screen to close or show a tip before it reads
 * the database. The last tests cover the conversion of single records and the mail that carries
 * the log files.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "contacts/InviteObject.h"
#include "contacts/InviteTableViewCell.h"
#include "contacts/InviteViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/Sandbox.h"
#include "platform/sdk/ComposerAvailability.h"
#include "platform/sdk/MailComposeViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "support/ReplyFence.h"
#include "widgets/CommonAlertView.h"

namespace lumesca::test {
namespace {

using Json = nlohmann::json;

class BatchInviteTest : public ContactsFixture {
  protected:
    // The login comes first because contacts are stored for the logged-in user. The seeded
    // login_type decides how a member appears: "0" can be picked, "2" is listed as already
    // invited, and "1" is left out. The table therefore has 赵老师 in section 0, amy and Ann in 1, 王芳
    // in 2 and 7号 in 3; the paths in the tests below rely on this layout.
    void SetUp() override {
        ContactsFixture::SetUp();
        logIn("1001", "1", "李老师");
        storeClasses(Json::array({classEntry(
            1, "一班",
            Json::array({member("1001", "李老师", "2", {{"login_type", "1"}}),
                         member("3001", "赵老师", "2", {{"login_type", "0"}}),
                         member("2001", "王芳", "1", {{"login_type", "0"}}),
                         member("2002", "amy", "1", {{"login_type", "0"}}),
                         member("2003", "7号", "1", {{"login_type", "2"}}),
                         member("2004", "Ann", "1", {{"login_type", "0"}})}))}));
    }
    std::shared_ptr<InviteViewController> openInvite() {
        auto screen = ui::make<InviteViewController>();
        show(screen);
        return screen;
    }
    // The cast gives null for a cell of another type. Callers dereference the result at once, so
    // pass only paths that hold an invite row.
    std::shared_ptr<InviteTableViewCell> rowAt(const InviteViewController& screen, ui::IndexPath path) {
        return std::dynamic_pointer_cast<InviteTableViewCell>(screen.table()->cellForRow(path));
    }
    // Taps "邀请" and confirms with "确认".
    void inviteConfirmed(InviteViewController& screen) {
        // The order matters: the confirming button belongs to the alert that the first tap brings
        // up. A failed ASSERT leaves this helper only, and the calling test carries on.
        ASSERT_TRUE(driver.tap(screen.inviteButton()));
        ASSERT_TRUE(driver.tap(driver.findByTag(CommonAlertView::kActionButtonTag)));
    }
    static std::string loginTypeOf(const std::string& userId) {
        for (const auto& contact : SqliteDataManager::sharedInstance().queryAllContact()) {
            if (contact->m_strId == "1034_" + userId) {
                return contact->m_strLoginType;
            }
        }
        // Stands for a contact that is not stored, so a missing row cannot be mistaken for the
        // seeded values "0", "1" or "2".
        return "?";
    }
};

TEST_F(BatchInviteTest, TeachersComeFirstAndParentsInLetterSectionsWithTheInvitedMarked) {
    const auto screen = openInvite();
    EXPECT_EQ(screen->title(), "邀请列表");
    EXPECT_EQ(screen->inviteButton()->backgroundImage(ui::ControlState::Normal), nullptr)
        << "\"邀请\" shows no picture under its word";
    EXPECT_TRUE(screen->noInviteLabel()->isHidden());
    // One section for teachers plus the three parent sections A, W and #.
    ASSERT_EQ(screen->table()->numberOfSections(), 4);
    EXPECT_EQ(screen->m_arrFirstChar, (std::vector<std::string>{"A", "W", "#"}));
    EXPECT_EQ(screen->table()->sectionIndexTitles(), screen->m_arrFirstChar);
    EXPECT_EQ(rowAt(*screen, {0, 0})->nameLabel()->text(), "赵老师");
    // Letter case does not count in the order: "amy" precedes "Ann" because m comes before n,
    // whereas a plain byte comparison would put the capital A first.
    EXPECT_EQ(rowAt(*screen, {1, 0})->nameLabel()->text(), "amy");
    EXPECT_EQ(rowAt(*screen, {1, 1})->nameLabel()->text(), "Ann");
    // This is 7号, seeded with login_type "2" and filed under "#" because the name starts with a
    // digit.
    const auto invited = rowAt(*screen, {3, 0});
    EXPECT_TRUE(invited->checkbox()->isHidden());
    EXPECT_FALSE(invited->invitedLabel()->isHidden());
    EXPECT_TRUE(driver.findByText("(共1人)"));
    // The already invited parent is included in the four, while the logged-in teacher is missing
    // from the count of one teacher above.
    EXPECT_TRUE(driver.findByText("(共4人)"));
    // The index titles leave out the teachers' section, so a title's position is shifted by one:
    // "W" is at 1 in the index and at 2 in the table.
    EXPECT_EQ(screen->sectionForSectionIndexTitle("W", 1), 2);
}

// The server answers an invitation it took without a code.
TEST_F(BatchInviteTest, AnInvitationTheServerTookMarksThePickedContactsAndCloses) {
    answerOnGateway("batchInviteMsg", {{"msg", "邀请已发送"}});
    const auto screen = openInvite();
    ASSERT_TRUE(screen->table()->tapRow({0, 0}));
    ASSERT_TRUE(screen->table()->tapRow({2, 0}));
    ASSERT_TRUE(screen->table()->tapRow({3, 0}));  // already invited: cannot be picked
    inviteConfirmed(*screen);
    // The screen closes once the accepted reply has been handled, so this wait has to come before
    // the stored login types are read.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == opener; }));
    const auto call = servers.gateway.lastCall("batchInviteMsg");
    ASSERT_TRUE(call);
    // Both lists run in table order, teacher before parent, and must stay parallel: 3001 goes with
    // type "2" and 2001 with "1". The tapped 2003 is absent.
    EXPECT_EQ(call->values("memberlist[][userid]"), (std::vector<std::string>{"3001", "2001"}));
    EXPECT_EQ(call->values("memberlist[][usertype]"), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(loginTypeOf("3001"), "1");
    EXPECT_EQ(loginTypeOf("2001"), "1");
    // A contact that was offered but not picked keeps its old value.
    EXPECT_EQ(loginTypeOf("2002"), "0");
}

TEST_F(BatchInviteTest, TwoParentsInvitedTogetherPassTheSignatureWithBothOfTheirPairs) {
    answerOnGateway("batchInviteMsg", {{"result", 1}});
    const auto screen = openInvite();
    ASSERT_TRUE(screen->table()->tapRow({1, 0}));
    ASSERT_TRUE(screen->table()->tapRow({1, 1}));
    inviteConfirmed(*screen);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == opener; }))
        << "two identical \"usertype\" pairs are both signed and both arrive";
    const auto call = servers.gateway.lastCall("batchInviteMsg");
    ASSERT_TRUE(call);
    // Both parents have user type "1", so the same name and value occur twice in the request. A
    // signature that merged equal pairs would not match what was sent.
    EXPECT_TRUE(call->signatureValid);
    EXPECT_EQ(call->values("memberlist[][userid]"), (std::vector<std::string>{"2002", "2004"}));
    EXPECT_EQ(call->values("memberlist[][usertype]"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(loginTypeOf("2002"), "1");
    EXPECT_EQ(loginTypeOf("2004"), "1");
}

TEST_F(BatchInviteTest, ARefusedOrFailedInvitationKeepsScreenSelectionAndTables) {
    // A refusal shows the server's own desc, while an HTTP error carries no such text and falls
    // back to the screen's fixed message.
    const struct {
        const char* name;
        ServerReply reply;
        const char* tip;
    } cases[] = {{"refused", ServerReply::encrypted({{"result", 0}, {"desc", "邀请次数已用完"}}), "邀请次数已用完"},
                 {"failed", ServerReply::httpError(500), InviteViewController::kFailedText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        servers.gateway.onCommand("batchInviteMsg", [reply = c.reply](const ServerCall&) { return reply; });
        const auto screen = openInvite();
        ASSERT_TRUE(screen->table()->tapRow({2, 0}));
        // Calls add up over both passes, so the check is relative: the count goes from 0 to 1 in
        // the first pass and from 1 to 2 in the second.
        const std::size_t before = gatewayCalls("batchInviteMsg");
        inviteConfirmed(*screen);
        ASSERT_TRUE(waitUntil([&] { return driver.findByText(c.tip) != nullptr; }));
        EXPECT_EQ(gatewayCalls("batchInviteMsg"), before + 1);
        EXPECT_EQ(navigation->topViewController(), screen);
        // m_arrParent has no teachers' section, so table row {2, 0} is entry [1][0] here. Its
        // m_isSearch flag holds the pick, which must survive so that the teacher can try again.
        EXPECT_TRUE(screen->m_arrParent[1][0]->m_isSearch);
        EXPECT_EQ(loginTypeOf("2001"), "0");
        // Puts the opener back on top, so the second pass starts with a fresh screen and no
        // leftover selection.
        navigation->popViewController(false);
        runPending();
    }
}

TEST_F(BatchInviteTest, NothingPickedSendsAnEmptyListAndClosesAndNoContactsShowsTheLabel) {
    answerOnGateway("batchInviteMsg", {{"result", 1}});
    const auto screen = openInvite();
    // Confirming without a pick is not blocked: the request still goes out, with no memberlist
    // pairs in it.
    inviteConfirmed(*screen);
    ASSERT_TRUE(waitForGatewayCalls("batchInviteMsg", 1));
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == opener; }));
    const auto call = servers.gateway.lastCall("batchInviteMsg");
    ASSERT_TRUE(call);
    EXPECT_TRUE(call->values("memberlist[][userid]").empty());
    EXPECT_TRUE(screen->arrInvite.empty());
    for (const char* userId : {"3001", "2001", "2002", "2004"}) {
        EXPECT_EQ(loginTypeOf(userId), "0") << userId;
    }

    // The stored class belongs to user 1001. Logging in as 1002 without storing anything gives a
    // user with no contacts, which hides the table and shows the label.
    logIn("1002", "1", "新老师");
    const auto empty = openInvite();
    EXPECT_FALSE(empty->noInviteLabel()->isHidden());
    EXPECT_TRUE(empty->table()->isHidden());
}

// The teacher invites 王芳 and goes back before the server answers: the invitation it accepted is still
// stored, so the next batch list no longer offers her.
TEST_F(BatchInviteTest, AnInvitationAnsweredAfterTheTeacherWentBackIsStillRecorded) {
    ReplyFence replies;
    // The gate holds the reply back until the test opens it, which fixes the order: request sent,
    // screen destroyed, reply delivered.
    auto gate = std::make_shared<ReplyGate>();
    servers.gateway.onCommand("batchInviteMsg", [gate](const ServerCall&) {
        auto reply = ServerReply::encrypted({{"result", 1}});
        reply.gate = gate;
        return reply;
    });
    auto screen = openInvite();
    ASSERT_TRUE(screen->table()->tapRow({2, 0}));
    inviteConfirmed(*screen);
    // The request must have reached the server before the screen is popped, or there would be no
    // accepted invitation to record.
    ASSERT_TRUE(waitForGatewayCalls("batchInviteMsg", 1));
    const std::weak_ptr<InviteViewController> gone = screen;
    navigation->popViewController(false);
    // The test's own reference has to go as well, or the screen would stay alive and the expiry
    // check below could not pass.
    screen.reset();
    runPending();
    ASSERT_TRUE(gone.expired());

    // No screen exists from here on, so recording the invitation must not depend on it.
    gate->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_EQ(loginTypeOf("2001"), "1");
    EXPECT_EQ(loginTypeOf("2002"), "0") << "only whom the server was asked to invite";

    const auto again = openInvite();
    for (const auto& contact : again->m_arrData) {
        EXPECT_NE(contact->m_strId, "1034_2001") << "王芳 is not offered again";
    }
}

TEST(BatchInviteRecordTest, MemberRecordsAndInviteObjects) {
    const struct {
        const char* id;
        const char* type;
        const char* userid;
        const char* usertype;
    } members[] = {{"1034_2001", "1", "2001", "1"}, {"2001", "2", "2001", "2"}, {"a_b_7", "01", "7", "1"}, {"x_", "3", "", "2"}};
    for (const auto& m : members) {
        SCOPED_TRACE(m.id);
        ADTIMContacter contact;
        contact.m_strId = m.id;
        contact.m_strType = m.type;
        EXPECT_EQ(InviteViewController::memberRecord(contact), (Json{{"userid", m.userid}, {"usertype", m.usertype}}));
    }
    InviteObject invitee;
    // Fields are taken by position: index 2 is the head picture and index 5 the login type. An
    // empty array is accepted too and leaves the id empty.
    invitee.initWithArry({"id", "name", "pic", "1", "ignored", "0", "ignored"});
    EXPECT_EQ(invitee.m_strHeadPic, "pic");
    EXPECT_EQ(invitee.m_strLoginType, "0");
    InviteObject empty;
    empty.initWithArry({});
    EXPECT_EQ(empty.m_strID, "");
}

TEST_F(BatchInviteTest, TheLogMailAttachesTheCrashLogOnlyWhenItComesFirst) {
    const auto folder = os::Sandbox::documents() / "Log";
    const auto screen = openInvite();
    // The Log folder has not been created yet, so the call ends with a tip and presents no
    // composer.
    screen->uploadEmailLog();
    EXPECT_TRUE(driver.findByText("无log文件"));

    // Creates Log and a subfolder inside it. The single attachment expected below shows that the
    // subfolder is not sent along.
    std::filesystem::create_directories(folder / "old");
    for (const char* name : {"UncaughtException.log", "console.log"}) {
        std::ofstream(folder / name) << name;
    }
    sdk::ComposerAvailability::shared().setMailComposerPresent(true);
    sdk::ComposerAvailability::shared().setCanSendMail(true);
    screen->uploadEmailLog();
    auto composer = std::dynamic_pointer_cast<sdk::MailComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->subject(), "Log上传");
    // Reversed: "console.log" first, so only the second name goes along.
    ASSERT_EQ(composer->attachments().size(), 1u);
    EXPECT_EQ(composer->attachments()[0].fileName, "UncaughtException.log");
    ASSERT_TRUE(composer->cancel());
    // Moves time on so that the dismissal can finish before the presented controller is checked.
    driver.advance(0.5);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(driver.findByText("用户取消编辑邮件"));

    // The log files are still there, so this tip comes from the missing mail account alone.
    sdk::ComposerAvailability::shared().setCanSendMail(false);
    screen->uploadEmailLog();
    EXPECT_TRUE(driver.findByText("用户没有设置邮件账户"));
}

}  // namespace
}  // namespace lumesca::test
