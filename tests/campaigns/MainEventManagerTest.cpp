#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CampaignFixture.h"
#include "api/SessionExpiry.h"
#include "campaigns/MainEventDelegate.h"
#include "campaigns/MainEventManager.h"
#include "foundation/GlobalData.h"
#include "platform/os/Files.h"
#include "platform/os/KeyedArchive.h"
#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "support/ReplyFence.h"

namespace lumesca::test {
namespace {

// Notes each prompt as "<kind>:<event id>".
class RecordingEventDelegate : public MainEventDelegate {
  public:
    void mainEventTraffic(const MainEventModel& event) override { prompts.push_back("traffic:" + event.kId); }
    void mainEventSignIn(const MainEventModel& event) override { prompts.push_back("signin:" + event.kId); }
    void mainEventOverdue(const MainEventModel& event) override { prompts.push_back("overdue:" + event.kId); }

    // Grows over all requests of a test, in call order, so a repeated prompt shows up as a second
    // entry. A test that wants to look at one request alone has to clear it first.
    std::vector<std::string> prompts;
};

// Builds one list entry in the gateway's form, with numbers as strings. The defaults describe an
// unplayed event with empty times, which the manager treats as open at any moment. The tests below
// expect type 1 to prompt as traffic, 2 as sign-in and 3 as overdue.
nlohmann::json eventEntry(const std::string& id, const std::string& type, const std::string& start = "",
                          const std::string& end = "", const std::string& isPlay = "0") {
    return {{"id", id},
            {"type", type},
            {"name", "活动" + id},
            {"start_time", start},
            {"end_time", end},
            {"is_play", isPlay},
            {"url", "http://event/" + id},
            {"sign_num", "3"},
            {"sign_prompt", "坚持"}};
}

// Fixture for the list requests: user 1001 is logged in and it is noon on 10 March 2026, the
// moment the event windows in these tests are laid out around.
class MainEventManagerTest : public CampaignFixture {
  protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        logInAs("1001");
        setNow("2026-03-10 12:00:00");
        MainEventManager::shared().setDelegate(delegate);
    }

    // Asks for the list and waits for its answer.
    bool requestAndWait() {
        // The request returns before the answer is in, so the wait is on the manager's own flag,
        // which drops after a failed answer as well as a good one. An expired session keeps the
        // flag up until its notice, so that test can't use this helper.
        MainEventManager::requestEventList();
        return waitUntil([] { return !MainEventManager::shared().isRequesting(); });
    }

    // The placeholder tells a key that was never written from one that was written as "0"; the
    // tests below rely on that difference.
    static std::string defaultsText(const std::string& key) {
        return os::UserDefaults::standard()->stringForKey(key).value_or("(absent)");
    }

    std::shared_ptr<RecordingEventDelegate> delegate = std::make_shared<RecordingEventDelegate>();
};

TEST_F(MainEventManagerTest, PromptsEveryRunningEventOnceInListOrder) {
    // Three of the six entries qualify: "t" has no window, "o" runs through March and "s" covers
    // today. "played" has is_play 1, "later" starts tomorrow and "unknown" has a type without a
    // prompt.
    answerOnGateway("getEvensNew", {{"result", 1},
                                    {"data",
                                     {eventEntry("t", "1"),
                                      eventEntry("o", "3", "2026-03-01 00:00:00", "2026-03-31 00:00:00"),
                                      eventEntry("s", "2", "2026-03-10 00:00:00", "2026-03-10 23:59:59"),
                                      eventEntry("played", "1", "", "", "1"),
                                      eventEntry("later", "1", "2026-03-11 00:00:00", "2026-03-12 00:00:00"),
                                      eventEntry("unknown", "9")}}});

    ASSERT_TRUE(requestAndWait());

    EXPECT_EQ(delegate->prompts, (std::vector<std::string>{"traffic:t", "overdue:o", "signin:s"}));
    // Filtering applies to the prompts alone: the list keeps the played, future and unknown
    // entries too.
    EXPECT_EQ(MainEventManager::shared().eventList().size(), 6u);
    const auto call = servers.gateway.lastCall("getEvensNew");
    ASSERT_TRUE(call);
    EXPECT_TRUE(call->signatureValid);
    EXPECT_EQ(call->field("devicetype"), "ios");
}

TEST_F(MainEventManagerTest, EventsComeUpOnlyWhileTheirWindowIsOpen) {
    // This answer reports success as ret "0" instead of result "1"; the manager has to take both.
    // The window is 14:00 to 16:00 and the clock starts at 12:00, so the three requests fall
    // before, inside and after it.
    answerOnGateway(
        "getEvensNew",
        {{"ret", "0"}, {"data", {eventEntry("t", "1", "2026-03-10 14:00:00", "2026-03-10 16:00:00")}}});

    ASSERT_TRUE(requestAndWait());
    EXPECT_TRUE(delegate->prompts.empty());

    advance(3 * 3600);  // 15:00
    ASSERT_TRUE(requestAndWait());
    EXPECT_EQ(delegate->prompts, std::vector<std::string>{"traffic:t"});

    advance(2 * 3600);  // 17:00
    ASSERT_TRUE(requestAndWait());
    // Still the one prompt from 15:00; the request at 17:00 added nothing.
    EXPECT_EQ(delegate->prompts.size(), 1u);
}

TEST_F(MainEventManagerTest, TheFreeDataCampaignComesUpAtEveryRequest) {
    // Type 1 has no once-a-day record such as the sign-in event has, so two requests must give two
    // prompts.
    answerOnGateway("getEvensNew", {{"result", "1"}, {"data", {eventEntry("t", "1")}}});
    ASSERT_TRUE(requestAndWait());
    ASSERT_TRUE(requestAndWait());
    EXPECT_EQ(delegate->prompts, (std::vector<std::string>{"traffic:t", "traffic:t"}));
}

TEST_F(MainEventManagerTest, OnlyOneRequestRunsAtATime) {
    const auto gate = std::make_shared<ReplyGate>();
    // The handler itself blocks on the gate, so the first call stays unanswered until the test
    // opens it.
    servers.gateway.onCommand("getEvensNew", [gate](const ServerCall&) {
        gate->wait();
        return ServerReply::encrypted({{"result", "1"}, {"data", {eventEntry("t", "1")}}});
    });

    MainEventManager::requestEventList();
    MainEventManager::requestEventList();
    // The second request was made right after the first, the third follows once the server has the
    // call. Both moments have to be covered by the manager's guard.
    ASSERT_TRUE(waitUntil([&] { return servers.gateway.callCount() == 1; }));
    MainEventManager::requestEventList();
    EXPECT_TRUE(MainEventManager::shared().eventList().empty());  // none while the request runs

    gate->open();
    ASSERT_TRUE(waitUntil([] { return !MainEventManager::shared().isRequesting(); }));
    // Counted after the answer has been handled, so a call from either of the two extra requests
    // would have had time to show.
    EXPECT_EQ(gatewayCalls("getEvensNew"), 1u);
    EXPECT_EQ(delegate->prompts, std::vector<std::string>{"traffic:t"});

    ASSERT_TRUE(requestAndWait());  // the next one goes out again
    EXPECT_EQ(gatewayCalls("getEvensNew"), 2u);
}

TEST_F(MainEventManagerTest, ASwitchedAccountGetsItsOwnEventsNotThePreviousUsers) {
    ReplyFence replies;
    const auto firstUsersReply = std::make_shared<ReplyGate>();
    // The token tells whose call it is. The gate travels with the reply instead of blocking the
    // handler, which returns at once for the first user and can go on to answer the second.
    servers.gateway.onCommand("getEvensNew", [firstUsersReply](const ServerCall& call) {
        if (call.token() == "token-1001") {
            auto reply = ServerReply::encrypted({{"result", "1"}, {"data", {eventEntry("a-plan", "3")}}});
            reply.gate = firstUsersReply;
            return reply;
        }
        return ServerReply::encrypted({{"result", "1"}, {"data", {eventEntry("b-plan", "3")}}});
    });

    MainEventManager::requestEventList();
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("getEvensNew") == 1; }));
    // The first user logs out and another logs in before the list arrives.
    logInAs("1002", "李老师");
    // Goes out although the first call is still unanswered: the one-at-a-time rule must not carry
    // over from one login to the next.
    MainEventManager::requestEventList();
    ASSERT_TRUE(waitUntil([&] { return delegate->prompts.size() == 1; }));
    EXPECT_EQ(delegate->prompts, std::vector<std::string>{"overdue:b-plan"});

    // The previous user's list still comes back, and goes nowhere.
    firstUsersReply->open();
    // Without this wait the checks below could pass merely because the late reply had not been
    // handled yet.
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_EQ(delegate->prompts, std::vector<std::string>{"overdue:b-plan"});
    // The late list must not replace the current one either; "a-plan" here would mean the new user
    // sees the old user's events.
    ASSERT_EQ(MainEventManager::shared().eventList().size(), 1u);
    EXPECT_EQ(MainEventManager::shared().eventList().front().kId, "b-plan");
}

TEST_F(MainEventManagerTest, LoggingInAgainWhileTheListIsOutAsksForItAgain) {
    ReplyFence replies;
    const auto beforeLogout = std::make_shared<ReplyGate>();
    // Both logins belong to user 1001, so the user id can't tell the two calls apart and the
    // handler counts them instead. The counter is atomic because the handler can run on another
    // thread than the test.
    const auto asked = std::make_shared<std::atomic<int>>(0);
    servers.gateway.onCommand("getEvensNew", [beforeLogout, asked](const ServerCall&) {
        auto reply = ServerReply::encrypted({{"result", "1"}, {"data", {eventEntry("plan", "3")}}});
        // The increment yields the old value: the first call sees 0 and is held back, the second
        // sees 1 and is answered at once.
        if ((*asked)++ == 0) {
            reply.gate = beforeLogout;
        }
        return reply;
    });
    MainEventManager::requestEventList();
    ASSERT_TRUE(waitUntil([&] { return gatewayCalls("getEvensNew") == 1; }));
    // The same user logs out and in again before the list arrives.
    logInAs("1001");
    MainEventManager::requestEventList();
    ASSERT_TRUE(waitUntil([&] { return delegate->prompts.size() == 1; }));
    EXPECT_EQ(gatewayCalls("getEvensNew"), 2u);

    beforeLogout->open();
    ASSERT_TRUE(replies.waitForEveryReply());
    // Both replies carry the same event, so a late reply that was accepted would show as a second
    // "overdue:plan".
    EXPECT_EQ(delegate->prompts, std::vector<std::string>{"overdue:plan"});
    EXPECT_FALSE(MainEventManager::shared().isRequesting());
}

TEST_F(MainEventManagerTest, AFailedListPromptsNothingAndMarksTheCampaignAbsent) {
    struct Case {
        const char* what;
        ServerReply reply;
    };
    // The refused answer still carries a valid, running event. It must be judged by its result
    // code and its data left alone, or "t" would be prompted.
    const std::vector<Case> cases{
        {"refused",
         ServerReply::encrypted({{"result", "0"}, {"ret", "1"}, {"data", {eventEntry("t", "1")}}})},
        {"server error", ServerReply::httpError(500)},
        {"not json", ServerReply::rawText("<html>", "text/html")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys start as "1", so finding "0" at the end proves that they were written and not
        // just missing.
        os::UserDefaults::standard()->setObject("hasLottery", "1");
        os::UserDefaults::standard()->setObject("type", "1");
        // A good list comes first in every round. The failure then has something to wipe: the list
        // and the sign-in address must go, not stay on from the last success.
        answerOnGateway("getEvensNew", {{"result", "1"}, {"data", {eventEntry("s", "2")}}});
        ASSERT_TRUE(requestAndWait());
        ASSERT_EQ(MainEventManager::signInUrl(), "http://event/s");
        // Drops the "signin:s" prompt of the good list, so that whatever is recorded from here on
        // comes from the failed one.
        delegate->prompts.clear();

        replyOnGateway("getEvensNew", c.reply);
        ASSERT_TRUE(requestAndWait());

        EXPECT_TRUE(delegate->prompts.empty());
        EXPECT_TRUE(MainEventManager::shared().eventList().empty());
        EXPECT_EQ(MainEventManager::signInUrl(), std::nullopt);
        EXPECT_EQ(defaultsText("hasLottery"), "0");
        EXPECT_EQ(defaultsText("type"), "0");
    }
}

TEST_F(MainEventManagerTest, AReplyWithoutDataIsAnEmptyList) {
    // Success without a data field is no failure: the list is empty, but hasLottery stays
    // unwritten, where a failed request would have stored "0".
    answerOnGateway("getEvensNew", {{"result", "1"}});
    ASSERT_TRUE(requestAndWait());
    EXPECT_TRUE(MainEventManager::shared().eventList().empty());
    EXPECT_TRUE(delegate->prompts.empty());
    EXPECT_EQ(defaultsText("hasLottery"), "(absent)");
}

TEST_F(MainEventManagerTest, AnEndedSessionDoesNotBlockTheNextLoginsRequest) {
    // The manager's flag can't be waited on here, since it stays up. The stored expiry flag is the
    // sign that the answer has been handled.
    answerOnGateway("getEvensNew", {{"ret", -500}});
    MainEventManager::requestEventList();
    ASSERT_TRUE(waitUntil([] { return GlobalData::getDisk(SessionExpiry::kExpiredFlagKey) == "1"; }));
    EXPECT_TRUE(MainEventManager::shared().isRequesting());  // no callback answers an expired session
    advance(SessionExpiry::kNoticeDelay + 1);                // the expiry notice
    EXPECT_FALSE(MainEventManager::shared().isRequesting());

    logInAs("1001");
    answerOnGateway("getEvensNew", {{"result", "1"}, {"data", {eventEntry("o", "3")}}});
    ASSERT_TRUE(requestAndWait());
    // One call for the expired session and one for the new login; a flag left standing would have
    // swallowed the second.
    EXPECT_EQ(gatewayCalls("getEvensNew"), 2u);
    EXPECT_EQ(delegate->prompts, std::vector<std::string>{"overdue:o"});
}

TEST_F(MainEventManagerTest, WithoutADelegateEventsAreDropped) {
    // With no delegate set, the list is still stored and the request still ends; just the prompt
    // is lost.
    MainEventManager::shared().setDelegate({});
    answerOnGateway("getEvensNew", {{"result", "1"}, {"data", {eventEntry("t", "1")}}});
    ASSERT_TRUE(requestAndWait());
    EXPECT_EQ(MainEventManager::shared().eventList().size(), 1u);

    auto other = std::make_shared<RecordingEventDelegate>();
    MainEventManager::shared().setDelegate(other);
    other.reset();  // the tab went away
    // The test has given up its own reference by now. The event is handed over directly, and the
    // call has to return without reaching the fixture's delegate, which was replaced earlier.
    MainEventManager::shared().handleEvent(MainEventManager::shared().eventList().front());
    EXPECT_TRUE(delegate->prompts.empty());
}

TEST_F(MainEventManagerTest, TheSignInAddressIsTheFirstRunningSignInEventPromptedOrNot) {
    EXPECT_EQ(MainEventManager::signInUrl(), std::nullopt);
    // "over" has the right type but ended on 2 March. "played" is the first sign-in event still
    // open, so it gives the address, while the prompt passes over it and goes to "second".
    answerOnGateway("getEvensNew", {{"result", "1"},
                                    {"data",
                                     {eventEntry("t", "1"),
                                      eventEntry("over", "2", "2026-03-01 00:00:00", "2026-03-02 00:00:00"),
                                      eventEntry("played", "2", "", "", "1"), eventEntry("second", "2")}}});
    ASSERT_TRUE(requestAndWait());
    EXPECT_EQ(MainEventManager::signInUrl(), "http://event/played");
    EXPECT_EQ(delegate->prompts, (std::vector<std::string>{"traffic:t", "signin:second"}));
}

// Fixture for the once-a-day sign-in record. It sets no time, so each test picks its own moment
// before it saves or checks a date.
class MainEventSignInRecordTest : public CampaignFixture {
  protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        logInAs("1001");
        MainEventManager::shared().setDelegate(delegate);
    }

    // Sets just the type and the id and leaves the window as the model creates it, so whether the
    // prompt comes depends on the user's record alone.
    void promptSignIn() {
        MainEventModel event;
        event.type = MainEventModel::kTypeSignIn;
        event.kId = "s";
        MainEventManager::shared().handleEvent(event);
    }

    std::shared_ptr<RecordingEventDelegate> delegate = std::make_shared<RecordingEventDelegate>();
};

TEST_F(MainEventSignInRecordTest, TheSignInBarComesUpOnceADayPerUser) {
    setNow("2026-03-10 09:00:00");
    promptSignIn();
    promptSignIn();  // ignored bars come up again
    EXPECT_EQ(delegate->prompts.size(), 2u);

    // Saving the date is what silences the bar, not showing it. The count therefore stays at 2
    // here, where the two prompts before it both counted.
    ASSERT_TRUE(MainEventManager::saveSignInDate());
    promptSignIn();
    EXPECT_EQ(delegate->prompts.size(), 2u);

    logInAs("2002");  // another user on the same phone
    EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
    promptSignIn();
    EXPECT_EQ(delegate->prompts.size(), 3u);

    logInAs("1001");
    // 09:00 plus 15 hours is midnight, the first moment of 11 March. The bar returns after less
    // than 24 hours because the date has changed.
    advance(15 * 3600);  // the next day
    EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
    promptSignIn();
    EXPECT_EQ(delegate->prompts.size(), 4u);
}

// Elapsed time must not decide. 00:00:00 and 23:59:59 are almost a day apart and count as the same
// day, while 23:00 and 01:00 are two hours apart and don't.
TEST_F(MainEventSignInRecordTest, TheDayIsTheCalendarDayOfTheDevice) {
    struct Case {
        const char* savedAt;
        const char* checkedAt;
        bool today;
    };
    // Shifting both moments by eight hours would put 15:00 and 17:00 on different days and 23:00 and
    // 01:00 of the next day on the same one.
    const std::vector<Case> cases{
        {"2026-03-10 15:00:00", "2026-03-10 17:00:00", true},
        {"2026-03-10 00:00:00", "2026-03-10 23:59:59", true},
        {"2026-03-10 23:00:00", "2026-03-11 01:00:00", false},
        {"2026-03-10 12:00:00", "2026-03-11 12:00:00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savedAt);
        // Each round starts without a record, so its answer rests on its own saved moment.
        std::filesystem::remove(MainEventManager::signInRecordPath());
        setNow(c.savedAt);
        ASSERT_TRUE(MainEventManager::saveSignInDate());
        setNow(c.checkedAt);
        EXPECT_EQ(MainEventManager::isOpenedSignInViewToday(), c.today);
    }
}

TEST_F(MainEventSignInRecordTest, TheRecordKeepsEveryUsersDateAsAKeyedArchive) {
    setNow("2026-03-10 09:00:00");
    ASSERT_TRUE(MainEventManager::saveSignInDate());
    // Taken before the clock moves on, because it is compared exactly with the decoded date below.
    const double first = now();
    logInAs("2002");
    setNow("2026-03-10 10:00:00");
    ASSERT_TRUE(MainEventManager::saveSignInDate());

    const auto bytes = os::readFile(home() / "Documents" / "SIGN_IN_DATE.src");
    ASSERT_TRUE(bytes);
    const auto record = os::KeyedUnarchiver::open(*bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->className(), "NSMutableDictionary");
    // One file holds all users, keyed by user id. The second save has to read the file and add to
    // it; writing just its own entry would lose 1001.
    EXPECT_EQ(record->keys(), (std::vector<std::string>{"1001", "2002"}));
    std::optional<os::Seconds> date;
    ASSERT_TRUE(record->decodeDate("1001", date));
    EXPECT_EQ(date, first);

    logInAs("1001");
    EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday());
}

// Earlier runs of the client wrote the record as a plain property list of dates.
TEST_F(MainEventSignInRecordTest, ARecordInTheEarlierPlainFormIsReadOnceAndRewrittenAsAnArchive) {
    setNow("2026-03-10 09:00:00");
    const auto path = MainEventManager::signInRecordPath();
    // A value of the form {"$date": seconds} becomes a property list date. User 1001 signed in at
    // 08:00 today, 2002 at 09:00 yesterday, and 3003 has text in place of a date.
    ASSERT_TRUE(os::PropertyList::writeFile(
        path, nlohmann::json{{"1001", {{"$date", now() - 3600}}}, {"2002", {{"$date", now() - 86400}}},
                             {"3003", "no date"}}));

    // This reading also converts the file, so it must come before the checks of the file's form.
    EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday());
    const auto record = os::KeyedUnarchiver::open(*os::readFile(path));
    ASSERT_TRUE(record) << "the first reading rewrote the file";
    // Entry 3003 is dropped in the conversion, as it holds no date.
    EXPECT_EQ(record->keys(), (std::vector<std::string>{"1001", "2002"}));
    EXPECT_FALSE(os::PropertyList::readFile(path));

    logInAs("2002");
    // Yesterday's date survived the conversion, yet it does not count as today.
    EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
    ASSERT_TRUE(MainEventManager::saveSignInDate());
    EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday());
    logInAs("1001");
    EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday()) << "the other users' dates are kept";
}

TEST_F(MainEventSignInRecordTest, AnUnreadableRecordCountsAsMissing) {
    setNow("2026-03-10 09:00:00");
    // Holds today's date under the current user's id, so the class name is the one thing that can
    // make the manager turn this archive down.
    os::KeyedArchiver message("VYMessageText");
    message.encodeDate("1001", now());
    const auto messageBytes = *message.finish();
    const std::string archiveOfAnotherClass(messageBytes.begin(), messageBytes.end());
    // Three ways to fail: no property list at all, a property list whose root is a string and not
    // a dictionary, and an archive of another class.
    for (const std::string& bytes : {std::string("not a property list"),
                                     std::string("<?xml version=\"1.0\"?><plist><string>x</string></plist>"),
                                     archiveOfAnotherClass}) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(os::writeFileAtomically(MainEventManager::signInRecordPath(), bytes));
        EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
        // An unreadable file must not block saving: it is replaced, and the new date is found
        // right after.
        ASSERT_TRUE(MainEventManager::saveSignInDate());
        EXPECT_TRUE(MainEventManager::isOpenedSignInViewToday());
    }

    // An entry that holds no date is no sign-in.
    ASSERT_TRUE(os::PropertyList::writeFile(MainEventManager::signInRecordPath(),
                                            nlohmann::json{{"1001", "2026-03-10"}}));
    EXPECT_FALSE(MainEventManager::isOpenedSignInViewToday());
}

class MainEventTipsTest : public CampaignFixture {};

TEST_F(MainEventTipsTest, TheNoticeGreetsTheUserAndMarksTheCampaign) {
    logInAs("1001", "王芳");
    // Types without a notice give no value at all, not an empty text, so callers have to check
    // before using it.
    EXPECT_EQ(MainEventManager::getEventTipsWithType("2"), std::nullopt);
    EXPECT_EQ(MainEventManager::getEventTipsWithType(""), std::nullopt);
    const auto tips = MainEventManager::getEventTipsWithType("1");
    ASSERT_TRUE(tips);
    const std::string& text = tips->string();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(text.rfind("尊敬的王芳:\r\n\t您正在参加“Dataloom”抽奖活动", 0), 0u);
    EXPECT_NE(text.find("（仅限CorvathTelmora号码）"), std::string::npos);

    // "尊敬的王芳:" is 6 units, "\r\n\t您正在参加“" 9 more.
    EXPECT_EQ(tips->attributesAt(0).foregroundColor, ui::Color::hex("#61b965"));
    EXPECT_EQ(tips->attributesAt(5).foregroundColor, ui::Color::hex("#61b965"));
    EXPECT_EQ(tips->attributesAt(6).foregroundColor, std::nullopt);
    EXPECT_EQ(tips->attributesAt(15).foregroundColor, ui::Color::red());
    EXPECT_EQ(tips->attributesAt(22).foregroundColor, ui::Color::red());
    EXPECT_EQ(tips->attributesAt(23).foregroundColor, std::nullopt);
    // The first and the last character stand for the whole text: the line spacing has to reach
    // both ends.
    for (const std::size_t index : {std::size_t{0}, tips->length() - 1}) {
        ASSERT_TRUE(tips->attributesAt(index).paragraphStyle);
        EXPECT_EQ(tips->attributesAt(index).paragraphStyle->lineSpacing, 10);
    }
}

}  // namespace
}  // namespace lumesca::test
