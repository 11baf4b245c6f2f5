/*
 * Exercises the chat screen from the user's side: a test logs in through the fixture, opens a
 * screen by its registered name, types, taps or holds through a UI driver, and then compares what
 * is shown, what the local store holds and what the loopback broker received. The opening helpers
 * share one navigation controller and one driver; the first screen opened creates both and later
 * ones are pushed on top. Work that ends on another thread or after a clock wait is awaited with a
 * condition before it is checked, and a settle follows where surplus rows must be ruled out. Other
 * tests skip the screen and build single cells, headers or input bars to check heights, frames and
 * counters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ChatManagerFixture.h"
#include "OwnPictureRow.h"
#include "api/HttpConnctionManager.h"
#include "chat/ChatAudioTableViewCell.h"
#include "chat/ChatBubbleText.h"
#include "chat/ChatMainView.h"
#include "chat/ChatMainViewController.h"
#include "chat/ChatPictureTableViewCell.h"
#include "chat/ChatRowLayout.h"
#include "chat/ChatTextTableViewCell.h"
#include "chat/ExpanedImageView.h"
#include "chat/InputAndUploadView.h"
#include "chat/ReceivedImageview.h"
#include "chat/TimeHeaderView.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/AccountScope.h"
#include "foundation/DES3Util.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/sqliteADO.h"
#include "halyard/MTDatabase.h"
#include "halyard/TGSession.h"
#include "media/RoecordTimeTooShortTipView.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/Bitmap.h"
#include "platform/img/JpegCodec.h"
#include "platform/net/RecordingTransport.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Pasteboard.h"
#include "platform/os/Sandbox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Finger.h"
#include "platform/ui/HeldTouch.h"
#include "platform/ui/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Indicators.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpokenName.h"
#include "platform/ui/Window.h"
#include "support/EmojiBarCases.h"
#include "support/EmojiPanelFinger.h"
#include "support/UiDriver.h"
#include "support/WavWriter.h"
#include "widgets/ChatBgScrollerView.h"
#include "widgets/ClassIconImageView.h"
#include "widgets/CommonAlertView.h"
#include "widgets/RemoteImageView.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

// The second peer, used where rows, drafts or history of one chat must not reach another. A
// message from this account needs both its sender field set to it and delivery under it, as
// parentText alone builds one from the first parent.
constexpr const char* kOtherParentAccount = "1034_6002";

// Keeps what the input bar hands over to send.
class RecordingInputListener : public InputAndUploadViewDelegate {
  public:
    // Records the text first and answers true whatever it is, an empty string included, so this
    // listener cannot be used to try out a refused send.
    bool uploadComment(const std::string& text) override {
        sent.push_back(text);
        return true;
    }
    std::vector<std::string> sent;
};

// Shared ground for the tests: the helpers open screens, act on them and read back the three views
// of a message, namely the shown rows, the visible cell and the stored rows. A helper that uses
// ASSERT returns only from itself when it fails, so the test that called it goes on to its next
// line.
class ChatScreenTest : public ChatManagerFixture {
  protected:
    // The driver works on the navigation's window, so it goes first and the screens after it. The
    // draft holder is a process-wide singleton and is emptied here, or text typed in one test
    // would turn up in the bar of the next. The base fixture ends last, once this class has let go
    // of the screens built on its manager and kit.
    void TearDown() override {
        driver.reset();
        navigation.reset();
        InputContentInChatViewManger::sharedInstance().clearInputConten();
        ChatManagerFixture::TearDown();
    }

    // Opens the one-to-one chat with `account` as the other screens do: conversation first, then the
    // screen by its registered name.
    std::shared_ptr<ChatMainViewController> openChat(const std::string& account) {
        auto screen = openChatHoldingMainLoop(account);
        // Runs what opening the screen queued for the main loop. Tests that need those results to
        // stay queued call openChatHoldingMainLoop instead and settle when they choose.
        driver->runPending();
        return screen;
    }

    // The same, leaving the main loop alone: what the kit hands back for the screen waits there, as on a
    // phone whose main thread is busy.
    std::shared_ptr<ChatMainViewController> openChatHoldingMainLoop(const std::string& account) {
        // Chat type 0 is the one-to-one conversation, where the chat and the other party are the
        // same account, hence the same value in both fields of the row below. The group helper
        // passes 1.
        manager().createCoversation_withChatType(account, 0);
        auto row = std::make_shared<ADTChatMessage>();
        row->m_chatId = account;
        row->m_oppositeChaterId = account;
        // The lambda can hold the row by reference because openScreen calls it before returning
        // and does not keep it.
        return openScreen([&row](ChatScreenEntry& entry) { entry.initWithMsg(row); });
    }

    // The conversation is created with chat type 1, then the group's own record is read from the
    // local store and handed to the screen. The one-to-one path has no such record and hands over
    // a row that carries only ids.
    std::shared_ptr<ChatMainViewController> openGroupChatHoldingMainLoop() {
        manager().createCoversation_withChatType(kGroupId, 1);
        const auto group = sqliteADO::queryGroupWith(kGroupId);
        EXPECT_TRUE(group);
        return openScreen([&group](ChatScreenEntry& entry) { entry.initWithGroup(group); });
    }

    // What openParentsChatFromTheGroup brings back. The member is null when there was no head to
    // tap or when the top screen after the tap is not a chat, so callers assert it before use.
    struct GroupAndMember {
        std::shared_ptr<ChatMainViewController> group;
        std::shared_ptr<ChatMainViewController> member;
    };
    // The class group's chat, and over it the chat of the parent whose head its one row shows, opened by a tap
    // on that head while the group's history is still on its way.
    GroupAndMember openParentsChatFromTheGroup() {
        GroupAndMember opened;
        opened.group = openGroupChatHoldingMainLoop();
        // Lets the kit finish reading the group's history while its answer stays queued for the
        // main loop. That is the state the callers want: the tap below happens with the history
        // read but not yet shown.
        settleHoldingMainLoop();
        const auto cells = driver->findAll<ChatTextTableViewCell>();
        EXPECT_EQ(cells.size(), 1u) << driver->dump();
        // A function that returns a value cannot use ASSERT, so the failed case is reported with
        // ADD_FAILURE and left by hand. The size is tested first, as cells[0] must not be read
        // from an empty list.
        if (cells.size() != 1 || !driver->tap(cells[0]->m_headView()->classIconBtn())) {
            ADD_FAILURE() << "no head to tap";
            return opened;
        }
        // If the tap opened nothing, the top screen is still the group's and the cast succeeds all
        // the same; comparing the two pointers is what shows that a second chat came up.
        opened.member = std::dynamic_pointer_cast<ChatMainViewController>(navigation->topViewController());
        EXPECT_TRUE(opened.member && opened.member != opened.group);
        EXPECT_EQ(opened.member ? opened.member->m_currentMsg()->m_chatId : std::string(), kParentAccount);
        // Only now may the queued answers reach the main loop, so the group's history comes back
        // while the member's chat is on top.
        settle();
        return opened;
    }

    // Creates the screen through the class registry and configures it before it enters the
    // navigation, so it already knows its chat when it is put on show. With no navigation yet the
    // screen becomes the root and the driver is made for it; otherwise it is pushed without
    // animation and the earlier screen stays underneath. Navigation and driver have to be set or
    // reset together, because the driver is only made in the first branch.
    std::shared_ptr<ChatMainViewController> openScreen(
        const std::function<void(ChatScreenEntry&)>& configure) {
        auto screen = std::dynamic_pointer_cast<ChatMainViewController>(
            ui::ClassRegistry::shared().createController("ChatMainViewController"));
        EXPECT_TRUE(screen);
        configure(dynamic_cast<ChatScreenEntry&>(*screen));
        if (!navigation) {
            navigation = ui::make<ui::NavigationController>(screen);
            driver.emplace(navigation);
        } else {
            navigation->pushViewController(screen, false);
        }
        return screen;
    }

    // Stops the manager listening, so what arrives now only the kit's store knows, until a chat screen
    // reads its history; waits until the kit has filed `count` more messages.
    void fileWhileNobodyListens(const std::function<void()>& deliver, std::size_t count) {
        kit->removeMessageListener(manager().shared_from_this());
        // The fixture's own listener still hears the kit, so its receive events tell when the
        // messages are filed. The count is taken before delivery and compared exactly: with 1
        // event before and a count of 2 the wait ends at 3. This helper does not register the
        // manager again.
        const std::size_t before = listener->eventsOf("receive").size();
        deliver();
        ASSERT_TRUE(driveUntil([&] { return listener->eventsOf("receive").size() == before + count; }));
    }

    // The bodies in shown order. Comparing the whole list with a literal one checks order, number
    // and duplicates at once.
    static std::vector<std::string> bodies(const ChatMainViewController& screen) {
        std::vector<std::string> texts;
        for (const auto& row : screen.m_mainView()->m_arrMsg()) {
            texts.push_back(row->m_strMessageBody);
        }
        return texts;
    }

    // Goes through the text field and the send button rather than calling the screen, so the bar's
    // own checks and its clearing after a send take part. The screen has to be the one on show;
    // tests that opened another chat over it pop that one first.
    void typeAndSend(ChatMainViewController& screen, const std::string& text) {
        const auto& bar = screen.m_mainView()->m_input();
        ASSERT_TRUE(driver->type(bar->m_comment(), text));
        ASSERT_TRUE(driver->tap(bar->send_btn()));
    }

    // A query that yields no result counts as no rows here, so an empty answer does not by itself
    // tell an empty chat from a store that is not open.
    std::vector<std::shared_ptr<ADTChatMessage>> storedRows(const std::string& chatId) {
        return sqliteADO::queryAllMessagesWithChatId(chatId).value_or(ChatMessages{});
    }

    // Makes the microphone read a generated signal of the given number of samples at 16000 a
    // second in one channel, so 16000 * 10 gives ten seconds and 16000 * 70 outlasts the
    // sixty-second cap. The file is written before the source is built from its path, and
    // permission is granted so that a recording can start without a prompt.
    void speak(std::size_t samples) {
        const auto wav = home() / "speech.wav";
        ASSERT_TRUE(writeWavFile(wav, av::PcmFormat{16000, 1}, av::speechLikeSignal(samples, 16000)));
        av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
        av::MicrophonePermission::shared().setRecordPermission(av::RecordPermission::Granted);
    }

    // Puts a finger on the bar's hold-to-talk button for two seconds of the clock and hands the touch back,
    // still down, to be lifted or taken by the system; nothing when the button takes no hold.
    std::optional<ui::HeldTouch> holdToTalk(ui::Finger& finger, const InputAndUploadView& bar) {
        auto held = finger.holdDown(bar.m_speakBtn());
        if (held) {
            // What the touch set going is settled before the clock moves, and the clock moves only
            // when the button took the hold. Callers assert the returned touch, which still has to
            // be lifted or cancelled.
            settle();
            advance(2.0);
        }
        return held;
    }

    // Picks the emoji at `position` of the chat's emoji panel, opening it through the more panel first.
    void pickEmoji(const ChatMainView& view, int position) {
        const auto& bar = view.m_input();
        // The panel may exist while the keyboard is the field's input, so being created is not
        // enough: it must also be the field's input view. When it already is, the steps below are
        // skipped and a second pick presses an emoji at once.
        const auto panelShows = [&] {
            return view.m_selectEmojiView() && bar->m_comment()->inputView() == view.m_selectEmojiView();
        };
        if (!panelShows()) {
            // The more button is tapped only when its state says the more panel is not open,
            // because the emoji entry to tap next is found there by its text.
            if (!bar->pictureBtnState()) {
                ASSERT_TRUE(driver->tap(bar->m_pic()));
            }
            ASSERT_TRUE(driver->tapText("表情"));
            ASSERT_TRUE(driveUntil(panelShows));
        }
        ASSERT_TRUE(pressEmoji(view.m_selectEmojiView(), position, *driver)) << "no emoji at " << position;
    }

    // The text cell that shows the row stored under `key`, while it is on screen.
    static std::shared_ptr<ChatTextTableViewCell> visibleTextCell(const ChatMainViewController& screen,
                                                                  const std::string& key) {
        // Only cells on screen are searched, so null means that the row is scrolled away, absent
        // or of another kind. Tests look the cell up again for each check instead of keeping it,
        // since a table may give a cell to another row when it reloads.
        for (const auto& cell : screen.m_mainView()->m_table()->visibleCells()) {
            auto text = std::dynamic_pointer_cast<ChatTextTableViewCell>(cell);
            if (text && text->m_currentMsg().m_idInDB == key) {
                return text;
            }
        }
        return nullptr;
    }

    // The cell of any kind that shows the row stored under `key`, while it is on screen.
    static std::shared_ptr<ChatBaseTableViewCell> visibleCell(const ChatMainViewController& screen,
                                                              const std::string& key) {
        for (const auto& cell : screen.m_mainView()->m_table()->visibleCells()) {
            // Casting to the common base lets text, picture and voice cells all match by key,
            // which the tests that compare the failed mark across kinds depend on.
            auto bubble = std::dynamic_pointer_cast<ChatBaseTableViewCell>(cell);
            if (bubble && bubble->m_currentMsg().m_idInDB == key) {
                return bubble;
            }
        }
        return nullptr;
    }

    // Empty until the first openScreen. A test that wants to close a chat and start afresh resets
    // this together with the driver and drops its own pointer to the screen; the next open then
    // builds a new root.
    std::shared_ptr<ui::NavigationController> navigation;
    std::optional<UiDriver> driver;
};

TEST_F(ChatScreenTest, AnEmptyChatHintsUntilTheFirstSendWhichReachesThePeer) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    ASSERT_TRUE(driver->findByText(ChatMainViewController::kEmptyChatHint));

    typeAndSend(*screen, "明天春游");
    // The tap returns before the text has travelled, so the test waits for the broker before it
    // looks at the hint, the list and the store.
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    // The topic names the recipient first and the sender second, so swapped accounts would fail
    // here even though the text arrived.
    EXPECT_EQ(broker.received()[0].topic, std::string("u/m/") + kParentAccount + "/" + kTeacherAccount);
    EXPECT_FALSE(driver->findByText(ChatMainViewController::kEmptyChatHint));
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_strMessageBody, "明天春游");
    EXPECT_EQ(rows[0]->m_isFromSelf, 1);
}

TEST_F(ChatScreenTest, WithoutChatLoginASendIsRefusedWithTheTip) {
    // There is no loginToChat before this, and that is the whole setup: the send is typed and
    // tapped as usual and has to be turned down before a row is stored or shown.
    auto screen = openChat(kParentAccount);
    typeAndSend(*screen, "在吗");
    EXPECT_TRUE(driver->findByText(ChatMainViewController::kNotLoggedInTip));
    EXPECT_TRUE(storedRows(kParentAccount).empty());
    EXPECT_TRUE(screen->m_mainView()->m_arrMsg().empty());
}

TEST_F(ChatScreenTest, ATextTypedWhileTheChatLoginFailsStaysInTheBarWithItsEmojiAndGoesOutOnceLoggedIn) {
    const ScopedEmojiBarTable emoji;
    auto screen = openChat(kParentAccount);
    const auto& view = *screen->m_mainView();
    const auto& bar = view.m_input();
    ASSERT_TRUE(driver->type(bar->m_comment(), "在吗"));
    pickEmoji(view, kEmojiBarSmile);
    // The field's text with an emoji is not the text that is sent, which carries the emoji as
    // [#微笑]. The test therefore keeps what the field holds now and compares with that after the
    // refusal.
    const std::string typed = bar->m_comment()->text();

    ASSERT_TRUE(driver->tap(bar->send_btn()));
    EXPECT_TRUE(driver->findByText(ChatMainViewController::kNotLoggedInTip));
    EXPECT_TRUE(view.m_arrMsg().empty());
    EXPECT_EQ(bar->m_comment()->text(), typed) << "nothing went out, so nothing is thrown away";

    driver->advance(2);
    loginToChat();
    ASSERT_TRUE(driver->tap(bar->send_btn()));
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    EXPECT_NE(broker.received()[0].payload.find("在吗[#微笑]"), std::string::npos)
        << "the emoji went out too";
    ASSERT_EQ(view.m_arrMsg().size(), 1u);
    EXPECT_EQ(view.m_arrMsg()[0]->m_strMessageBody, "在吗[#微笑]");
    EXPECT_EQ(bar->m_comment()->text(), "") << "a text that went out leaves the bar";
}

TEST_F(ChatScreenTest, EmojiLeftInOneChatsBarNeverGoOutWithTheNextChatsMessage) {
    const ScopedEmojiBarTable emoji;
    loginToChat();
    // This chat stays under the next one with its text and emoji unsent. Looking for \"[#\" in the
    // payload catches a stray emoji whatever its name, since that is how each sent emoji of these
    // tests begins.
    auto first = openChat(kParentAccount);
    ASSERT_TRUE(driver->type(first->m_mainView()->m_input()->m_comment(), "等一下"));
    pickEmoji(*first->m_mainView(), kEmojiBarSmile);

    auto second = openChat(kOtherParentAccount);
    typeAndSend(*second, "你好啊");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    EXPECT_EQ(broker.received()[0].payload.find("[#"), std::string::npos) << broker.received()[0].payload;
    ASSERT_EQ(second->m_mainView()->m_arrMsg().size(), 1u);
    EXPECT_EQ(second->m_mainView()->m_arrMsg()[0]->m_strMessageBody, "你好啊");
}

// The teacher types in the group chat, looks at a parent's chat and comes back: what her bar shows goes out,
// with or without an emoji, and the parent's chat sent only its own text.
TEST_F(ChatScreenTest, TextLeftInAChatsBarIsSentAfterAnotherChatWasOpened) {
    const ScopedEmojiBarTable emoji;
    loginToChat();
    struct Case {
        const char* typed;
        bool withEmoji;
        const char* sent;
    };
    for (const auto& left : {Case{"明天见", false, "明天见"}, Case{"辛苦了", true, "辛苦了[#微笑]"}}) {
        SCOPED_TRACE(left.sent);
        // Both cases run under one login, so the broker's records are emptied for each pass.
        // Within a pass the other chat's text is message 0 and the group's own is message 1.
        broker.clearRecords();
        auto group = openGroupChatHoldingMainLoop();
        driver->runPending();
        const auto& bar = group->m_mainView()->m_input();
        ASSERT_TRUE(driver->type(bar->m_comment(), left.typed));
        if (left.withEmoji) {
            pickEmoji(*group->m_mainView(), kEmojiBarSmile);
        }
        // Taken before the other chat opens and compared after coming back, so the test first
        // proves that the bar still shows the text and only then that this same text is sent.
        const std::string shown = bar->m_comment()->text();

        auto other = openChat(kOtherParentAccount);
        typeAndSend(*other, "收到");
        ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
        EXPECT_EQ(broker.received()[0].payload.find("[#"), std::string::npos) << "none of the first bar's emoji";
        navigation->popViewController(false);
        driver->runPending();
        ASSERT_EQ(bar->m_comment()->text(), shown);

        ASSERT_TRUE(driver->tap(bar->send_btn()));
        // The tip would appear if the bar judged itself empty while its field still shows text,
        // which is what opening another chat in between might bring about.
        EXPECT_FALSE(driver->findByText(InputAndUploadView::kEmptyInputTip));
        ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 2; }));
        EXPECT_NE(broker.received()[1].payload.find(left.sent), std::string::npos);
        ASSERT_FALSE(group->m_mainView()->m_arrMsg().empty());
        EXPECT_EQ(group->m_mainView()->m_arrMsg().back()->m_strMessageBody, left.sent);
        EXPECT_EQ(bar->m_comment()->text(), "");
        navigation->popViewController(false);
        driver->runPending();
    }
}

TEST_F(ChatScreenTest, AnOwnTextTheChatKitFailsShowsItsFailedMarkAtOnce) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    // Set before the send, so the text reaches the broker but stays unacknowledged and its row is
    // still being sent when the link goes.
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    typeAndSend(*screen, "收到请回复");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    const std::string key = screen->m_mainView()->m_arrMsg()[0]->m_idInDB;
    // Finds the cell anew on every call. The failure arrives later and may reload the table, so a
    // pointer kept from before could show another row or none.
    const auto shownCell = [&] { return visibleTextCell(*screen, key); };
    ASSERT_TRUE(shownCell());
    EXPECT_TRUE(shownCell()->m_sendFailedIcon()->isHidden());

    // The link drops and the broker turns the phone away: the text can never be acknowledged now.
    broker.forceConnackCode(5);
    // The refusal is set before the drop; the other way round the phone could reconnect at once
    // and have its text acknowledged after all.
    broker.dropClient(kTeacherAccount);
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = storedRows(kParentAccount);
        return rows.size() == 1 && rows[0]->m_messageStatus == ChatMessageStatus::SendFailed;
    }));
    broker.forceConnackCode(std::nullopt);
    ASSERT_TRUE(shownCell());
    EXPECT_FALSE(shownCell()->m_sendFailedIcon()->isHidden())
        << "the open chat shows the failure as it happens";
    EXPECT_TRUE(shownCell()->m_activiView()->isHidden());
    // The row the screen holds is checked beside the stored one awaited above, as the two are
    // separate objects and the cell is drawn from the shown one.
    EXPECT_EQ(screen->m_mainView()->m_arrMsg()[0]->m_messageStatus, ChatMessageStatus::SendFailed);
}

// The link is down when the teacher sends: her text shows as she wrote it, and once the chat kit has waited
// for a connection as long as it waits for the broker to accept one, it shows its failed mark in the open
// chat and never goes out by itself; with the link back she sends it again.
TEST_F(ChatScreenTest, ATextSentWhileTheLinkIsDownShowsItsFailedMarkInTheSessionAndCanBeSentAgain) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    broker.setOffline(true);
    // The send must begin with the link already gone, so the test waits until the broker no longer
    // counts the phone as connected.
    ASSERT_TRUE(driveUntil([&] { return !broker.isConnected(kTeacherAccount); }));
    typeAndSend(*screen, "明天八点集合");
    settle();
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    // A copy of the shared pointer, not of the row: when the failure is noted on the shown row,
    // the status read through this pointer changes with it.
    const auto row = screen->m_mainView()->m_arrMsg()[0];
    const auto shownCell = [&] { return visibleTextCell(*screen, row->m_idInDB); };
    ASSERT_TRUE(shownCell());
    EXPECT_TRUE(shownCell()->m_sendFailedIcon()->isHidden()) << "it may still go out";

    ASSERT_TRUE(driveUntil([&] {
        const auto rows = storedRows(kParentAccount);
        return rows.size() == 1 && rows[0]->m_messageStatus == ChatMessageStatus::SendFailed;
    }));
    ASSERT_TRUE(shownCell());
    EXPECT_FALSE(shownCell()->m_sendFailedIcon()->isHidden());
    EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::SendFailed);
    // Checked before the broker comes back, while nothing can have reached it. Once the link is
    // up, the kit's own copy may arrive too.
    EXPECT_TRUE(broker.received().empty());

    broker.setOffline(false);
    // A connection alone is not enough for the resend: the session must also have stopped waiting
    // for its first data.
    ASSERT_TRUE(driveUntil([&] { return broker.isConnected(kTeacherAccount) && !session->isWaitingForFirstData(); }));
    screen->reSendFailedMsg(*row);
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = storedRows(kParentAccount);
        return !broker.received().empty() && !rows.empty() &&
               rows[0]->m_messageStatus == ChatMessageStatus::Sent;
    }));
    settle();
    // The kit publishes it again by itself when the session is back, and the tap may add a copy: each is the
    // same frame, the same message under the same id.
    const auto published = broker.received();
    EXPECT_NE(published[0].payload.find("明天八点集合"), std::string::npos);
    for (const auto& copy : published) {
        EXPECT_EQ(copy.payload, published[0].payload);
    }
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_messageStatus, ChatMessageStatus::Sent);
}

// A chat longer than the screen: whatever the user sends, a text, a picture or a voice note, the list follows
// it to the bottom and its row shows.
TEST_F(ChatScreenTest, EveryKindOfOwnSendShowsAtTheBottomOfALongChat) {
    speak(16000 * 10);
    loginToChat();
    auto screen = openChat(kParentAccount);
    for (int line = 0; line < 12; ++line) {
        typeAndSend(*screen, "第" + std::to_string(line) + "行");
    }
    settle();
    // True when the last row of the list has a visible cell. After the scroll to the top it has to
    // be false, which proves that the twelve texts overflow the screen; without that the later
    // check would pass even if the list never moved.
    const auto showsNewest = [&] {
        const auto& rows = screen->m_mainView()->m_arrMsg();
        return !rows.empty() && visibleCell(*screen, rows.back()->m_idInDB) != nullptr;
    };
    for (const int kind : {ChatContentType::Audio, ChatContentType::Picture, ChatContentType::Text}) {
        SCOPED_TRACE(kind);
        // The reader scrolled up to the start of the chat.
        screen->m_mainView()->m_table()->setContentOffset({0, 0});
        ASSERT_FALSE(showsNewest());
        if (kind == ChatContentType::Audio) {
            // Starts the recording, lets three seconds of the clock pass and ends it, well inside
            // the ten seconds of sound that speak prepared.
            screen->m_mainView()->startRecord();
            advance(3.0);
            screen->m_mainView()->endRecordAndSend(nullptr);
        } else if (kind == ChatContentType::Picture) {
            screen->sendPicture(ownPictureRow(*screen->m_currentMsg(), 120, 90));
        } else {
            typeAndSend(*screen, "最后");
        }
        // Confirms that the newest row is the one just sent, so that showsNewest cannot pass on
        // account of an earlier row.
        ASSERT_EQ(screen->m_mainView()->m_arrMsg().back()->m_contentType, kind);
        EXPECT_TRUE(showsNewest()) << driver->dump();
    }
}

// A text, a picture and a voice message go out and the link drops before the broker acknowledges any of them:
// each cell marks its own failure as it happens, the voice one as the other two.
TEST_F(ChatScreenTest, EveryKindOfOwnMessageTheChatKitFailsShowsTheSameFailedMark) {
    speak(16000 * 10);
    loginToChat();
    auto screen = openChat(kParentAccount);
    broker.setAckMode(LoopbackBroker::AckMode::Never);
    typeAndSend(*screen, "收到请回复");
    screen->sendPicture(ownPictureRow(*screen->m_currentMsg(), 120, 90));
    screen->m_mainView()->startRecord();
    advance(3.0);
    screen->m_mainView()->endRecordAndSend(nullptr);
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 3; }));
    // Copies the list of pointers, so the three rows can be walked after the link is dropped even
    // if the screen rebuilds its list meanwhile.
    const auto shown = screen->m_mainView()->m_arrMsg();
    ASSERT_EQ(shown.size(), 3u);

    broker.forceConnackCode(5);
    broker.dropClient(kTeacherAccount);
    ASSERT_TRUE(driveUntil([&] {
        const auto rows = storedRows(kParentAccount);
        // The number of rows is tested first because all_of is true for an empty list, which would
        // end the wait before any message had failed.
        return rows.size() == 3 && std::ranges::all_of(rows, [](const auto& row) {
                   return row->m_messageStatus == ChatMessageStatus::SendFailed;
               });
    }));
    broker.forceConnackCode(std::nullopt);
    for (const auto& row : shown) {
        SCOPED_TRACE(row->m_contentType);
        const auto cell = visibleCell(*screen, row->m_idInDB);
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->m_sendFailedIcon()->isHidden()) << "the open chat shows the failure as it happens";
        EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::SendFailed);
    }
}

// The link dies on the way without a reset: the teacher's text shows as being sent while the link still looks
// up, and with its failed mark once it has waited the bound for its acknowledgement; a tap on the mark sends
// it again as the message it was, which then shows sent, in its one row.
TEST_F(ChatScreenTest, ATextTheLinkSwallowedShowsSendingThenFailedAndATapOnItsMarkSendsItAgain) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    broker.setSwallowsPublishes(true);
    const auto publishes = [&] { return broker.packetsOfType(0x30).size(); };
    // The count before the send is the baseline. Swallowed publishes are seen among the broker's
    // packets, so the wait is for a higher count there and not for a received message.
    const auto published = publishes();
    typeAndSend(*screen, "明天八点集合");
    ASSERT_TRUE(driveUntil([&] { return publishes() > published; }));
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    const std::string key = screen->m_mainView()->m_arrMsg()[0]->m_idInDB;
    const auto storedStatus = [&] {
        const auto rows = storedRows(kParentAccount);
        // Any number of rows other than one yields -100, which matches none of the statuses
        // awaited here. A duplicate row would therefore make the waits fail instead of passing on
        // its first copy.
        return rows.size() == 1 ? rows[0]->m_messageStatus : -100;
    };
    const auto shownCell = [&] { return visibleTextCell(*screen, key); };
    ASSERT_TRUE(shownCell());
    EXPECT_EQ(storedStatus(), ChatMessageStatus::Sending);
    EXPECT_FALSE(shownCell()->m_activiView()->isHidden()) << "being sent";
    EXPECT_TRUE(shownCell()->m_sendFailedIcon()->isHidden());

    const double sentBy = os::now();
    ASSERT_TRUE(driveUntil([&] { return storedStatus() == ChatMessageStatus::SendFailed; }));
    // The start time is read after the publish was seen, a little later than the moment the wait
    // began, so the time measured can fall just short of the bound; the one second of slack covers
    // that.
    EXPECT_GE(os::now() - sentBy, halyard::TGSession::kAckWaitSeconds - 1.0);
    EXPECT_TRUE(broker.isConnected(kTeacherAccount)) << "the link looked up all along";
    ASSERT_TRUE(shownCell());
    EXPECT_FALSE(shownCell()->m_sendFailedIcon()->isHidden());
    EXPECT_TRUE(shownCell()->m_activiView()->isHidden());

    // The broker must take publishes again before the tap, or the resend would be swallowed like
    // the first copy.
    broker.setSwallowsPublishes(false);
    ASSERT_TRUE(driver->tap(shownCell()->m_sendFailedIcon()));
    // There is no wait between the tap and these checks: the row has to turn back to being sent
    // with the tap itself, not when the acknowledgement comes.
    ASSERT_TRUE(shownCell());
    EXPECT_FALSE(shownCell()->m_activiView()->isHidden()) << "being sent again";
    EXPECT_TRUE(shownCell()->m_sendFailedIcon()->isHidden());
    ASSERT_TRUE(driveUntil([&] { return storedStatus() == ChatMessageStatus::Sent; }));
    // The client may also have sent its own copy again by now: every copy is the same message.
    const auto received = broker.received();
    ASSERT_FALSE(received.empty());
    for (const auto& copy : received) {
        EXPECT_EQ(copy.payload, received[0].payload);
    }
    EXPECT_NE(received[0].payload.find("明天八点集合"), std::string::npos);
    // The key is the one read before the failure, so the resend has updated the row and not
    // replaced it with a new one.
    EXPECT_EQ(storedRows(kParentAccount)[0]->m_idInDB, key);
    ASSERT_TRUE(shownCell());
    EXPECT_TRUE(shownCell()->m_sendFailedIcon()->isHidden());
    EXPECT_TRUE(shownCell()->m_activiView()->isHidden());
}

// The broker takes the text and withholds its acknowledgement: it shows failed after the bound. Sent again by
// a tap, it goes out as the same frame, which the parent's kit keeps once; when the acknowledgements come at
// last, it shows sent.
TEST_F(ChatScreenTest, ATextWhoseAcknowledgementComesLateShowsSentAndItsResendIsTheSameMessage) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    broker.setAckMode(LoopbackBroker::AckMode::Held);
    typeAndSend(*screen, "收到请回复");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    const std::string key = screen->m_mainView()->m_arrMsg().at(0)->m_idInDB;
    const auto storedStatus = [&] {
        const auto rows = storedRows(kParentAccount);
        return rows.size() == 1 ? rows[0]->m_messageStatus : -100;
    };
    const auto shownCell = [&] { return visibleTextCell(*screen, key); };
    ASSERT_TRUE(driveUntil([&] { return storedStatus() == ChatMessageStatus::SendFailed; }));
    ASSERT_TRUE(shownCell());
    EXPECT_FALSE(shownCell()->m_sendFailedIcon()->isHidden());

    // The client sends its unacknowledged copy again now and then (marked DUP); the tap sends a new one.
    const auto notDup = [&] {
        const auto received = broker.received();
        return std::count_if(received.begin(), received.end(),
                             [](const BrokerMessage& copy) { return !copy.dup; });
    };
    ASSERT_TRUE(driver->tap(shownCell()->m_sendFailedIcon()));
    // Two copies without the duplicate flag are the first publish and the one the tap caused.
    // Counting all copies would not do, as the client's own repeats could reach two without any
    // tap.
    ASSERT_TRUE(driveUntil([&] { return notDup() == 2; }));
    for (const auto& copy : broker.received()) {
        EXPECT_EQ(copy.topic, broker.received()[0].topic);
        EXPECT_EQ(copy.payload, broker.received()[0].payload)
            << "the message it was, which its recipient keeps once";
    }

    // The broker holds its answers until this call, so they reach a message that had been marked
    // failed and was then sent again. The row has to end as sent and remain a single entry in the
    // list.
    broker.releaseHeldAcks();
    ASSERT_TRUE(driveUntil([&] { return storedStatus() == ChatMessageStatus::Sent; }));
    ASSERT_TRUE(shownCell());
    EXPECT_TRUE(shownCell()->m_sendFailedIcon()->isHidden());
    EXPECT_TRUE(shownCell()->m_activiView()->isHidden());
    EXPECT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
}

// Two texts of one minute failed in an earlier run. Only the first shows the minute's time line, yet the
// second's failed mark answers a finger as the first's does, and a screen reader finds both marks by name:
// a tap on the second sends it again.
TEST_F(ChatScreenTest, TheFailedMarkOfATextThatIsNotTheFirstOfItsMinuteSendsItAgain) {
    // Read once and given to both rows. Asking for the time twice could fall on either side of a
    // minute change, and the second row would then show a time line of its own.
    const std::string minute = LocalTimeUtil::getCurrentTime();
    const auto failedText = [&](const std::string& key, const std::string& text) {
        ADTChatMessage row;
        row.m_idInDB = key;
        row.m_msgid = key;
        row.m_chatId = kParentAccount;
        row.m_oppositeChaterId = kParentAccount;
        row.m_isFromSelf = 1;
        row.m_contentType = ChatContentType::Text;
        row.m_messageStatus = ChatMessageStatus::SendFailed;
        row.m_strTime = minute;
        row.m_strMessageBody = text;
        row.m_strShiftedMsg = text;
        ASSERT_TRUE(sqliteADO::insertMessage(row));
    };
    // The rows are stored before the chat opens because the screen picks them up on opening.
    // Nothing was sent in this run, so the first message at the broker can only come from the tap.
    failedText("9101", "第一条");
    failedText("9102", "第二条");

    loginToChat();
    auto screen = openChat(kParentAccount);
    const auto second = visibleTextCell(*screen, "9102");
    ASSERT_TRUE(second);
    ASSERT_NE(visibleTextCell(*screen, "9101")->m_stateTimeLab(), 0) << "the first shows the minute";
    ASSERT_EQ(second->m_stateTimeLab(), 0) << "the second shows no time line";
    ASSERT_FALSE(second->m_sendFailedIcon()->isHidden());
    std::size_t named = 0;
    // Counts by the name a screen reader would speak, not by cell, so a mark without a name, or a
    // name on a view too many, changes the total of 2.
    for (const auto& view : driver->findAll<ui::ImageView>()) {
        named += view->accessibilityLabel() == ChatBaseTableViewCell::kSendFailedMarkName ? 1 : 0;
    }
    EXPECT_EQ(named, 2u) << "each failed mark has its name";

    ASSERT_TRUE(driver->tap(second->m_sendFailedIcon())) << "nothing lies over the mark";
    ASSERT_TRUE(driveUntil([&] { return !broker.received().empty(); }));
    // Both payload checks are needed: the second text must be there and the first must not, which
    // shows that the mark acts for its own row.
    EXPECT_NE(broker.received()[0].payload.find("第二条"), std::string::npos);
    EXPECT_EQ(broker.received()[0].payload.find("第一条"), std::string::npos);
}

// The teacher's chat store holds a parent's message she has not opened yet. She leaves, and the next
// teacher's chat login is refused at first: her chat with that parent shows nothing and files nothing, and
// once her own store is open it still holds nothing of the teacher's.
TEST_F(ChatScreenTest, TheNextAccountsChatReadsNothingOfTheStoreOfTheAccountThatLeft) {
    constexpr const char* kNextTeacherId = "5877";
    loginToChat();
    // The message is filed by the kit alone and never shown, so it would surface only if the next
    // account read the store of the one that left.
    fileWhileNobodyListens([&] { deliverFromParent(parentText("孩子今天发烧了，请假一天")); }, 1);

    AccountScope::end();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kNextTeacherId}, {"token", "tok-next"}, {"userType", "1"}, {"userName", "李老师"}}));
    chatServer.addAccountUser(IMServerManager::chatAccountOf(kNextTeacherId), 5877);
    // The script holds a single refusal for the next login. A later attempt is no longer scripted
    // and goes through, which is what the wait for isImLogined further down relies on.
    chatServer.script(LoopbackChatServer::kLogin, {ChatServerReply::json({{"result", 3}})});
    manager().loginIM();
    // The refused attempt has to be over first; until then, not being logged in could just mean
    // that the answer is still on its way.
    ASSERT_TRUE(driveUntil([&] { return !manager().isTryLogin(); }));
    ASSERT_FALSE(manager().isImLogined());
    EXPECT_EQ(halyard::MTDatabase::instance(), nullptr) << "no store is open until hers";

    auto screen = openChat(kParentAccount);
    settle();
    EXPECT_TRUE(screen->m_mainView()->m_arrMsg().empty());
    EXPECT_TRUE(storedRows(kParentAccount).empty());

    ASSERT_TRUE(driveUntil([&] { return manager().isImLogined(); }));
    const auto store = halyard::MTDatabase::instance();
    ASSERT_TRUE(store);
    // The file name carries 5877, the number the new account was registered with above, so this
    // proves that the open store is hers and not one left over.
    EXPECT_EQ(store->databasePath().filename(), "MQTTIM5877.db");
    navigation->popViewController(false);
    // Opened a second time because the first look was taken with no store open. Only now can a
    // read of her own store show that it is empty.
    screen = openChat(kParentAccount);
    settle();
    EXPECT_TRUE(screen->m_mainView()->m_arrMsg().empty());
    EXPECT_TRUE(storedRows(kParentAccount).empty());
}

// The app was closed while a picture and a voice note were going out. In the next run each shows the failed
// mark in its chat, not a spinner that never stops or no mark at all, and is stored as failed.
TEST_F(ChatScreenTest, WhatWasStillGoingOutWhenTheLastRunEndedShowsFailedInTheNextRun) {
    const auto leftGoingOut = [](const std::string& key, int contentType) {
        ADTChatMessage row;
        row.m_idInDB = key;
        row.m_msgid = key;
        row.m_chatId = kParentAccount;
        row.m_oppositeChaterId = kParentAccount;
        row.m_isFromSelf = 1;
        row.m_contentType = contentType;
        // A row left as being sent is what a run that stopped halfway leaves behind. No sender in
        // this run knows of it, so without a correction on login or opening its spinner would go
        // on for good.
        row.m_messageStatus = ChatMessageStatus::Sending;
        row.m_strTime = LocalTimeUtil::getCurrentTime();
        row.m_strMediaPath = contentType == ChatContentType::Audio ? "upload/1.opus" : "1.jpg";
        row.m_duration = 3;
        ASSERT_TRUE(sqliteADO::insertMessage(row));
    };
    leftGoingOut("9001", ChatContentType::Picture);
    leftGoingOut("9002", ChatContentType::Audio);

    loginToChat();
    auto screen = openChat(kParentAccount);
    for (const char* key : {"9001", "9002"}) {
        SCOPED_TRACE(key);
        const auto cell = visibleCell(*screen, key);
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->m_sendFailedIcon()->isHidden());
        EXPECT_TRUE(cell->m_activiView()->isHidden());
    }
    // The stored rows are checked as well as the cells; a change made only on screen would bring
    // the spinner back the next time the chat is opened.
    for (const auto& row : storedRows(kParentAccount)) {
        EXPECT_EQ(row->m_messageStatus, ChatMessageStatus::SendFailed) << row->m_idInDB;
    }
}

// Two messages written yesterday, half an hour apart, arrive in the minute the teacher has just written in:
// each shows the time line of its own minute.
TEST_F(ChatScreenTest, OlderMessagesThatArriveTogetherEachShowTheMinuteTheyWereWritten) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    typeAndSend(*screen, "早上好");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));

    std::vector<std::string> written;
    // The offsets are 86400 and 84600 seconds, so the second message is thirty minutes younger
    // than the first and both are older than the text just sent.
    for (const auto& [text, secondsAgo] :
         {std::pair{"昨天写的第一条", 24 * 60 * 60}, std::pair{"昨天写的第二条", 24 * 60 * 60 - 30 * 60}}) {
        auto message = parentText(text);
        message->mTime -= secondsAgo;
        // The expected time is worked out with the same conversion to local time as the app's,
        // from the shifted value, so the test holds in any time zone.
        written.push_back(LocalTimeUtil::getLocalTimeWith(message->mTime));
        deliverFromParent(message);
    }
    ASSERT_TRUE(driveUntil([&] { return screen->m_mainView()->m_arrMsg().size() == 3; }));
    // Lays out the table now, so the rows that have just come in have cells when they are looked
    // up below.
    screen->m_mainView()->m_table()->layoutIfNeeded();
    for (std::size_t index = 0; index < written.size(); ++index) {
        // Written before the teacher's, they are shown before it.
        const auto& row = *screen->m_mainView()->m_arrMsg()[index];
        SCOPED_TRACE(row.m_strMessageBody);
        EXPECT_EQ(row.m_strTime, written[index]);
        const auto cell = visibleTextCell(*screen, row.m_idInDB);
        ASSERT_TRUE(cell);
        const auto& line = cell->m_timeLab()->m_timeLab();
        EXPECT_FALSE(line->isHidden()) << "a row of its own minute shows its time line";
        // Cuts hour and minute out of a full time: from \"2014-05-06 08:09:10\" the five
        // characters at 11 are \"08:09\". The day in front is left out because the line words it
        // in its own way.
        EXPECT_NE(line->text().find(written[index].substr(11, 5)), std::string::npos) << line->text();
    }
}

// The teacher has just written; then the parent's message of yesterday arrives late, as an offline message
// does, with another parent's of yesterday; opened again, the chat's history brings one of the day before.
// Each of this chat's rows takes the place its time gives it, as the stored chat reads back; the other chat's
// stays out.
TEST_F(ChatScreenTest, AMessageOlderThanTheShownOnesTakesItsPlaceByTimeAndAnotherChatsStaysOut) {
    constexpr int kDay = 24 * 60 * 60;
    loginToChat();
    auto screen = openChat(kParentAccount);
    typeAndSend(*screen, "早上好");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));

    auto lateOne = parentText("昨天写的");
    lateOne->mTime -= kDay;
    deliverFromParent(lateOne);
    auto othersOne = parentText("另一位家长昨天写的");
    // Delivery under the other account is not enough; the sender inside the message has to match
    // it, since parentText fills in the first parent.
    othersOne->fromid = kOtherParentAccount;
    othersOne->mTime -= kDay;
    deliverFrom(kOtherParentAccount, othersOne);
    // Waits for the other chat's row to be stored as well. Without that, the check that it stays
    // out of this chat could run before it had even arrived.
    ASSERT_TRUE(driveUntil([&] {
        return screen->m_mainView()->m_arrMsg().size() == 2 && storedRows(kOtherParentAccount).size() == 1;
    }));
    settle();
    EXPECT_EQ(bodies(*screen), (std::vector<std::string>{"昨天写的", "早上好"}));

    fileWhileNobodyListens(
        [&] {
            auto historyOne = parentText("前天写的");
            historyOne->mTime -= 2 * kDay;
            deliverFromParent(historyOne);
        },
        1);
    // Closes the chat completely, so the next open builds a new screen that has to put the two
    // stored rows and the one from the history in order, here those of two days, one day and no
    // days ago.
    navigation.reset();
    driver.reset();
    screen.reset();
    screen = openChat(kParentAccount);
    ASSERT_TRUE(driveUntil([&] { return screen->m_mainView()->m_arrMsg().size() == 3; }));
    settle();
    const std::vector<std::string> byTime{"前天写的", "昨天写的", "早上好"};
    EXPECT_EQ(bodies(*screen), byTime);
    std::vector<std::string> stored;
    for (const auto& row : storedRows(kParentAccount)) {
        stored.push_back(row->m_strMessageBody);
    }
    EXPECT_EQ(stored, byTime) << "the open chat shows what opening it again shows";
}

TEST_F(ChatScreenTest, AScreenUnderALaterChatStillSendsToItsOwnPeer) {
    loginToChat();
    auto first = openChat(kParentAccount);
    auto second = openChat(kOtherParentAccount);
    // The second chat was the last to open and is now gone. The first must send to the peer it was
    // opened with, not to the one opened latest; topic and stored rows are both checked for that.
    navigation->popViewController(false);
    driver->runPending();

    typeAndSend(*first, "给第一位家长");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 1; }));
    EXPECT_EQ(broker.received()[0].topic, std::string("u/m/") + kParentAccount + "/" + kTeacherAccount);
    EXPECT_EQ(storedRows(kParentAccount).size(), 1u);
    EXPECT_TRUE(storedRows(kOtherParentAccount).empty());
}

TEST_F(ChatScreenTest, OpeningTheChatReadsItsUnreadRowsAndShowsNewMessagesOfThisChatOnly) {
    loginToChat();
    deliverFromParent(parentText("老师好"));
    ASSERT_TRUE(driveUntil([&] { return storedRows(kParentAccount).size() == 1; }));
    EXPECT_EQ(storedRows(kParentAccount)[0]->m_messageStatus, ChatMessageStatus::Unread);

    auto screen = openChat(kParentAccount);
    // A received row goes from unread to the sent status once its chat is opened; for rows of the
    // other party that status serves as read.
    EXPECT_EQ(storedRows(kParentAccount)[0]->m_messageStatus, ChatMessageStatus::Sent);
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);

    // The group's message goes first, so by the time the direct one is shown the group's has had
    // its chance to slip in. The settle after the wait gives a late one time to appear as well.
    deliverFromParent(parentText("班级群消息", true), true);
    deliverFromParent(parentText("第二条"));
    ASSERT_TRUE(driveUntil([&] { return screen->m_mainView()->m_arrMsg().size() == 2; }));
    settle();
    EXPECT_EQ(screen->m_mainView()->m_arrMsg().size(), 2u) << "the group's message stays out of this chat";
    EXPECT_EQ(screen->m_mainView()->m_arrMsg().back()->m_strMessageBody, "第二条");
}

TEST_F(ChatScreenTest, HistoryFiledWhileNobodyListenedAppearsOnceInOrderAcrossPages) {
    loginToChat();
    // The kit files what arrives while the manager does not listen; only its store knows these messages.
    kit->removeMessageListener(manager().shared_from_this());
    // Delivers the messages numbered from up to but not including to, and waits until the kit has
    // reported exactly that many more. The manager was taken off above and stays off, so these
    // messages can come into the chat only through its history.
    const auto deliverNumbered = [&](int from, int to) {
        const std::size_t before = listener->eventsOf("receive").size();
        for (int i = from; i < to; ++i) {
            deliverFromParent(parentText("第" + std::to_string(i) + "条"));
        }
        ASSERT_TRUE(driveUntil([&] {
            return listener->eventsOf("receive").size() == before + static_cast<std::size_t>(to - from);
        }));
    };
    // Message i belongs at place i - from: for 15 to 45 the first shown row is number 15 and the
    // thirtieth number 44.
    const auto expectShownInOrder = [](const ChatMainView& view, int from, int to) {
        const auto& shown = view.m_arrMsg();
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(to - from));
        for (int i = from; i < to; ++i) {
            EXPECT_EQ(shown[static_cast<std::size_t>(i - from)]->m_strMessageBody, "第" + std::to_string(i) + "条");
        }
    };
    deliverNumbered(0, 45);

    // Nothing shown yet: one page, the newest 30.
    auto screen = openChat(kParentAccount);
    ASSERT_TRUE(driveUntil([&] { return screen->m_mainView()->m_arrMsg().size() == 30; }));
    expectShownInOrder(*screen->m_mainView(), 15, 45);
    navigation->popViewController(false);
    navigation.reset();
    driver.reset();
    screen.reset();

    // 40 more: pages of 30 down to the newest shown, each message once.
    deliverNumbered(45, 85);
    auto again = openChat(kParentAccount);
    // The 30 rows kept from before and the 40 new ones make 70. Forty do not fit a page of 30, so
    // a second page has to be read, and that page can reach back into rows already shown. Waiting
    // for at least 70 and settling before the exact check lets a doubled row show itself.
    ASSERT_TRUE(driveUntil([&] { return again->m_mainView()->m_arrMsg().size() >= 70; }));
    settle();
    const auto& shown = again->m_mainView()->m_arrMsg();
    ASSERT_EQ(shown.size(), 70u);
    for (int i = 15; i < 85; ++i) {
        EXPECT_EQ(shown[static_cast<std::size_t>(i - 15)]->m_strMessageBody, "第" + std::to_string(i) + "条");
    }
    navigation.reset();
    driver.reset();
    again.reset();

    auto third = openChat(kParentAccount);
    settle();
    EXPECT_EQ(third->m_mainView()->m_arrMsg().size(), 70u) << "reopening adds nothing";
    EXPECT_EQ(storedRows(kParentAccount).size(), 70u);
}

TEST_F(ChatScreenTest, AChatOpenedBeforeTheLastOnesHistoryCameBackShowsOnlyItsOwnMessages) {
    loginToChat();
    fileWhileNobodyListens(
        [&] {
            deliverFromParent(parentText("第一位家长一"));
            deliverFromParent(parentText("第一位家长二"));
            auto other = parentText("第二位家长");
            other->fromid = kOtherParentAccount;
            deliverFrom(kOtherParentAccount, other);
        },
        3);

    // The first chat's history is read while the second chat opens; it reaches the main loop only then.
    auto first = openChatHoldingMainLoop(kParentAccount);
    // The first chat's history is now read, but its answer waits for the main loop. The settle
    // after the second chat has opened delivers both answers while that chat is on top, which is
    // when rows could land in the wrong list.
    settleHoldingMainLoop();
    auto second = openChatHoldingMainLoop(kOtherParentAccount);
    settle();
    EXPECT_EQ(bodies(*second), std::vector<std::string>{"第二位家长"});
    EXPECT_EQ(storedRows(kOtherParentAccount).size(), 1u);

    // Back in the first chat, a pull-down brings its own messages, each once.
    navigation->popViewController(false);
    driver->runPending();
    // On return the first screen has to be the manager's listener again. The cast picks out the
    // delegate part of the screen, the type the manager hands back.
    EXPECT_EQ(manager().m_delegate().get(), static_cast<IMServerManagerDelegate*>(first.get()));
    first->m_mainView()->m_table()->_header()->beginRefreshing();
    ASSERT_TRUE(driveUntil([&] { return first->m_mainView()->m_arrMsg().size() >= 2; }));
    settle();
    EXPECT_EQ(bodies(*first), (std::vector<std::string>{"第一位家长一", "第一位家长二"}));
    EXPECT_EQ(storedRows(kParentAccount).size(), 2u);
}

TEST_F(ChatScreenTest, AMembersChatOpenedFromAHeadAsTheGroupOpensKeepsTheGroupsHistoryOut) {
    loginToChat();
    // One message that is already stored gives the group a row, and so a head to tap. The two that
    // follow are known only to the kit and make up the history still on its way.
    deliverFromParent(parentText("家长会几点？", true), true);
    ASSERT_TRUE(driveUntil([&] { return storedRows(kGroupId).size() == 1; }));
    fileWhileNobodyListens(
        [&] {
            deliverFromParent(parentText("下午三点", true), true);
            deliverFromParent(parentText("在礼堂", true), true);
        },
        2);

    const auto opened = openParentsChatFromTheGroup();
    const auto& group = opened.group;
    const auto& member = opened.member;
    ASSERT_TRUE(member);
    // The member's chat was on top when the group's history came in, so an empty list here means
    // that the two messages were not taken for the parent's.
    EXPECT_EQ(bodies(*member), std::vector<std::string>{});

    // The group's own screen gets them with its next load.
    navigation->popViewController(false);
    driver->runPending();
    group->m_mainView()->m_table()->_header()->beginRefreshing();
    ASSERT_TRUE(driveUntil([&] { return group->m_mainView()->m_arrMsg().size() >= 3; }));
    settle();
    EXPECT_EQ(bodies(*group), (std::vector<std::string>{"家长会几点？", "下午三点", "在礼堂"}));
    EXPECT_EQ(storedRows(kGroupId).size(), 3u);
}

// The teacher opens a parent's chat from the class group and comes back: what the group wrote meanwhile, which
// only the parent's chat on top heard, shows in the group, and the group counts it unread only until then.
TEST_F(ChatScreenTest, AGroupShownAgainShowsWhatItsMembersWroteWhileAMembersChatWasOnTop) {
    loginToChat();
    deliverFromParent(parentText("家长会几点？", true), true);
    ASSERT_TRUE(driveUntil([&] { return storedRows(kGroupId).size() == 1; }));
    const auto opened = openParentsChatFromTheGroup();
    const auto& group = opened.group;
    const auto& member = opened.member;
    ASSERT_TRUE(member);

    deliverFromParent(parentText("下午三点", true), true);
    deliverFromParent(parentText("在礼堂", true), true);
    ASSERT_TRUE(driveUntil([&] { return storedRows(kGroupId).size() == 3; }));
    // Any row of the group would do, as it only tells the unread count which chat is meant. The
    // shared pointer is kept because the count takes a bare pointer and is asked again after the
    // return.
    const auto groupRow = storedRows(kGroupId).back();
    EXPECT_EQ(sqliteADO::numOfUnreadedMessageWithMsg(groupRow.get()), 2) << "nobody has seen them yet";
    // The messages are stored and counted as unread, yet nothing of the group shows in the
    // parent's chat, although that was the screen listening when they came.
    EXPECT_EQ(bodies(*member), std::vector<std::string>{});

    navigation->popViewController(false);
    driver->runPending();
    settle();
    EXPECT_EQ(bodies(*group), (std::vector<std::string>{"家长会几点？", "下午三点", "在礼堂"}));
    EXPECT_EQ(driver->findAll<ChatTextTableViewCell>().size(), 3u) << driver->dump();
    EXPECT_EQ(sqliteADO::numOfUnreadedMessageWithMsg(groupRow.get()), 0) << "shown, they are read";
    EXPECT_EQ(storedRows(kGroupId).size(), 3u) << "each kept once";
}

TEST_F(ChatScreenTest, ACancelledRecordingEndsAndALongOneIsSentAtSixtySeconds) {
    // Seventy seconds of sound, so that the recording ends at the cap and not because the signal
    // ran out.
    speak(16000 * 70);
    loginToChat();
    auto screen = openChat(kParentAccount);
    auto view = screen->m_mainView();

    view->startRecord();
    advance(2.0);
    view->cancenRecord();
    settle();
    EXPECT_TRUE(broker.received().empty());

    view->startRecord();
    // No call ends this recording. The wait runs the clock until the recorder stops at the cap and
    // sends by itself. The stored length may be 59 or 60, which leaves room for rounding of the
    // last second.
    ASSERT_TRUE(driveUntil([&] { return !broker.received().empty(); }));
    ASSERT_EQ(broker.received().size(), 1u) << "only the capped recording goes out";
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_contentType, ChatContentType::Audio);
    EXPECT_GE(rows[0]->m_duration, 59);
    EXPECT_LE(rows[0]->m_duration, 60);
    EXPECT_FALSE(view->m_tipView()) << "the record tip is gone";
}

TEST_F(ChatScreenTest, AHoldOnTheSpeakButtonThatTheSystemTakesStopsTheRecordingAndSendsNothing) {
    speak(16000 * 70);
    loginToChat();
    auto screen = openChat(kParentAccount);
    const auto& bar = screen->m_mainView()->m_input();
    // The hold-to-talk button belongs to voice mode, so the bar is switched over before a finger
    // is put on it.
    ASSERT_TRUE(driver->tap(bar->m_audio()));
    ui::Finger finger(driver->window());
    auto held = holdToTalk(finger, *bar);
    ASSERT_TRUE(held);
    held->cancel();
    settle();
    // Together with the two seconds of the hold this makes 72, past the cap of sixty. A recording
    // that the system's cancel had left running would have ended and gone out by now.
    advance(70.0);
    settle();
    EXPECT_TRUE(broker.received().empty()) << "a hold never let go sends nothing, not even at sixty seconds";
    EXPECT_TRUE(storedRows(kParentAccount).empty());
}

TEST_F(ChatScreenTest, TheVoiceToggleIsNamedForTheInputATapOnItBrings) {
    auto screen = openChat(kParentAccount);
    const auto& bar = screen->m_mainView()->m_input();
    EXPECT_EQ(ui::spokenName(*bar->m_audio()), "语音");
    ASSERT_TRUE(driver->tap(bar->m_audio()));
    ASSERT_TRUE(bar->audioBtnState());
    EXPECT_EQ(ui::spokenName(*bar->m_audio()), "键盘") << "in voice mode the toggle brings the keyboard back";
    ASSERT_TRUE(driver->tap(bar->m_audio()));
    EXPECT_EQ(ui::spokenName(*bar->m_audio()), "语音");
    // Setting the state from code has to rename the toggle just as a tap does, so the name follows
    // the state and not the touch.
    bar->setAudioBtnState(true);
    EXPECT_EQ(ui::spokenName(*bar->m_audio()), "键盘");

    // After a voice note was held and let go, the toggle is still there to bring the keyboard back.
    speak(16000 * 3);
    loginToChat();
    ui::Finger finger(driver->window());
    auto held = holdToTalk(finger, *bar);
    ASSERT_TRUE(held);
    held->lift();
    settle();
    EXPECT_TRUE(ui::isAccessibilityElement(*bar->m_audio()));
    EXPECT_EQ(ui::spokenName(*bar->m_audio()), "键盘");
    // The toggle must not only exist and have a name: nothing may lie over it after the hold, or a
    // finger could not bring the keyboard back.
    EXPECT_TRUE(finger.finder().reachable(bar->m_audio()));
}

TEST_F(ChatScreenTest, LongPressOnATextOffersCopyAndCopiesTheText) {
    loginToChat();
    deliverFromParent(parentText("请复制这段话"));
    ASSERT_TRUE(driveUntil([&] { return storedRows(kParentAccount).size() == 1; }));
    auto screen = openChat(kParentAccount);
    const auto cells = driver->findAll<ChatTextTableViewCell>();
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_TRUE(driver->longPress(cells[0], 1.0));
    auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(driver->visibleAlert());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), ChatMainViewController::kActionSheetTitle);
    ASSERT_TRUE(driver->answerAlert(ChatMainViewController::kCopyButton));
    EXPECT_EQ(os::Pasteboard::general().string(), "请复制这段话");
}

TEST_F(ChatScreenTest, RowHeightsFollowTheKindAndTheTimeLine) {
    // The failure picture stands in for a thumbnail that cannot be read, so its height of 30
    // becomes part of the expected row height. Registering it here fixes that number.
    ui::ImageCatalog::shared().add("app_fail_image", std::make_shared<const img::Bitmap>(40, 30));
    struct Case {
        const char* what;
        int contentType;
        int timeLabel;
        double height;
    };
    // The expected heights show the rule: a time line adds 20, as from 63 to 83 for voice, except
    // for the answer row, which stays at 93. A picture row is the picture's height plus 33, so 30
    // + 33 = 63, and 83 with its time.
    const Case cases[] = {
        {"voice", ChatContentType::Audio, 0, 63},
        {"voice with time", ChatContentType::Audio, 1, 83},
        {"answer, time ignored", ChatContentType::QuestionInvitation, 1, 93},
        {"location with time", ChatContentType::Location, 1, 133},
        {"missing thumbnail", ChatContentType::Picture, 0, 30 + 33},
        {"missing thumbnail with time", ChatContentType::Picture, 1, 30 + 33 + 20},
    };
    for (const auto& c : cases) {
        ADTChatMessage row;
        row.m_contentType = c.contentType;
        row.m_timeLabState = c.timeLabel;
        row.m_strMessageBody = "missing.jpg";
        EXPECT_DOUBLE_EQ(chatRowHeight(row), c.height) << c.what;
    }
    ADTChatMessage text;
    text.m_contentType = ChatContentType::Text;
    text.m_strShiftedMsg = "好";
    const double oneLine = chatRowHeight(text);
    text.m_strShiftedMsg = std::string(400, 'x');
    EXPECT_GT(chatRowHeight(text), oneLine) << "a long text wraps";
}

// A reload answers each row from the height measured for its message, its kind and its time line: a row
// that moved keeps its height, a row whose time line or kind changed is measured again.
TEST_F(ChatScreenTest, AReloadMeasuresAgainOnlyTheRowsWhoseKindOrTimeLineChanged) {
    ui::ImageCatalog::shared().add("app_fail_image", std::make_shared<const img::Bitmap>(40, 30));
    ADTChatMessage peer;
    peer.m_chatId = "1034_6001";
    auto view = ChatMainView::initWithFrame_withMsg({0, 20, 320, 548}, peer);
    std::vector<std::shared_ptr<ADTChatMessage>> rows;
    for (const auto& [id, body] : {std::pair{"11", "短"}, std::pair{"12", "第二行"}, std::pair{"13", "x"}}) {
        auto row = std::make_shared<ADTChatMessage>();
        row->m_idInDB = id;
        row->m_contentType = ChatContentType::Text;
        // Only the row with id 13 is padded, to 301 characters, so its height differs from the
        // short rows and a height taken over from the wrong row would be noticed.
        row->m_strMessageBody = body + std::string(id == std::string("13") ? 300 : 0, 'x');
        rows.push_back(row);
    }
    view->setSourceDataAndRefreshView(rows);
    // Each message is a section of its own with one row, so the section number is the message's
    // place in the list.
    const auto heightOf = [&view](int section) { return view->m_table()->rectForRow({section, 0}).height(); };
    const double first = heightOf(0);
    const double longText = heightOf(2);
    ASSERT_GT(longText, first);

    auto& shown = view->mutableMessages();
    // Removing the middle message moves the long one from place 2 to place 1. Heights remembered
    // by place would now give it the height of the removed row, so its old height plus 20 proves
    // that they go with the message.
    shown.erase(shown.begin() + 1);
    shown[1]->m_timeLabState = 1;
    view->reloadView();
    EXPECT_DOUBLE_EQ(heightOf(0), first);
    EXPECT_DOUBLE_EQ(heightOf(1), longText + 20) << "the time line adds its height";

    // Both remaining rows change at once: the text becomes a voice row of 63, and the long one
    // loses its time line and returns to exactly its first height.
    shown[0]->m_contentType = ChatContentType::Audio;
    shown[1]->m_timeLabState = 0;
    view->reloadView();
    EXPECT_DOUBLE_EQ(heightOf(0), 63) << "a text turned voice is a voice row";
    EXPECT_DOUBLE_EQ(heightOf(1), longText);
}

TEST_F(ChatScreenTest, AReusedPictureCellWithoutThumbnailShowsTheFailurePicture) {
    ui::ImageCatalog::shared().add("app_fail_image", std::make_shared<const img::Bitmap>(40, 30));
    auto cell = ui::make<ChatPictureTableViewCell>(ui::TableViewCellStyle::Default, kChatPictureCell);
    ADTChatMessage first;
    first.m_contentType = ChatContentType::Picture;
    first.m_strMessageBody = "thumb.jpg";
    // The cell looks for the thumbnail by its name in the upload folder under the documents, so a
    // real picture of 64 by 48 is written there for the first message.
    std::filesystem::create_directories(os::Sandbox::documents() / "upload");
    const auto jpeg = img::encodeJpeg(img::Bitmap(64, 48), 0.8);
    ASSERT_TRUE(jpeg);
    ASSERT_TRUE(os::writeFileAtomically(os::Sandbox::documents() / "upload" / "thumb.jpg",
                                        std::string(jpeg->begin(), jpeg->end())));
    cell->setValueDataWithMsg(first);
    EXPECT_EQ(cell->m_imageView()->image()->size().width, 64);

    // The same cell is filled again, as the table does when it reuses one. It still holds the
    // first picture, and a file that is not there has to replace it, or the wrong picture would
    // stand beside the second message.
    ADTChatMessage second = first;
    second.m_strMessageBody = "gone.jpg";
    cell->setValueDataWithMsg(second);
    EXPECT_EQ(cell->m_imageView()->image()->name(), "app_fail_image");
}

// Both sides of a chat show a head: the user's own, when the user has no avatar address, is the default head
// as the other party's is, never an empty ring.
TEST_F(ChatScreenTest, WithoutAnAvatarAddressBothSidesShowTheDefaultHead) {
    // The test means something only for a user without an avatar address, so it stops here if the
    // fixture has given one.
    ASSERT_FALSE(LoginUserUtil::headUrl());
    ui::ImageCatalog::shared().add("avatar_0", std::make_shared<const img::Bitmap>(40, 40));
    for (const int fromSelf : {1, 0}) {
        SCOPED_TRACE(fromSelf == 1 ? "the user's own line" : "the other party's line");
        auto cell = ui::make<ChatTextTableViewCell>(ui::TableViewCellStyle::Default, kChatTextCell);
        ADTChatMessage message;
        message.m_contentType = ChatContentType::Text;
        message.m_strShiftedMsg = "你好";
        message.m_isFromSelf = fromSelf;
        message.m_oppositeChaterId = "1034_6001";
        cell->setValueDataWithMsg(message);
        const auto& shown = cell->m_headView()->classIconView()->image();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->name(), "avatar_0");
    }
}

TEST_F(ChatScreenTest, TimeHeadersReadTodayYesterdayOrTheDateAndAReusedOneForgetsItsTime) {
    auto header = ui::make<TimeHeaderView>(ui::Rect{0, 10, 375, 15});
    const std::string today = LocalTimeUtil::getCurrentTime();
    // The first eleven characters of the current time are the date and the space after it, so this
    // is 08:09:10 of today, and the header words it as today with the seconds dropped.
    header->setTime_isHidden(today.substr(0, 11) + "08:09:10", false);
    EXPECT_EQ(header->m_timeLab()->text(), "今天08:09");
    header->setTime_isHidden("2014-05-06 08:09:10", false);
    EXPECT_EQ(header->m_timeLab()->text(), "05-06 08:09");
    // A reused header still holds the last time. Hiding it is not enough; the text has to go as
    // well, so that showing it again cannot bring back an old time.
    header->setTime_isHidden("", true);
    EXPECT_EQ(header->m_timeLab()->text(), "");
    EXPECT_TRUE(header->m_timeLab()->isHidden());
}

// The time sits centred between its two rules; on a screen wider than 320 points the rules must not run
// into it (the right one cut the tops of the digits on a 375-point screen).
TEST_F(ChatScreenTest, TheTimeRulesStayClearOfTheTimeOnEveryScreenWidth) {
    const std::string today = LocalTimeUtil::getCurrentTime().substr(0, 11) + "20:00:00";
    for (const double width : {320.0, 375.0, 414.0}) {
        ui::Screen::main().set(width, 667);
        auto header = ui::make<TimeHeaderView>(ui::Rect{0, 10, width, 15});
        for (const std::string& time : {std::string("2014-12-30 10:00:00"), today}) {
            header->setTime_isHidden(time, false);
            const std::string& shown = header->m_timeLab()->text();
            const double textWidth = FontSizeUtil::sizeOfString_withFont(shown, header->m_timeLab()->font()).width;
            // The label is taken as centred, so the text begins at half of what is left over: on a
            // 375-point screen a text 75 points wide runs from 150 to 225, and the rules have to
            // end before 150 and begin after 225.
            const double textLeft = (width - textWidth) / 2;
            EXPECT_LT(header->leftLine()->frame().maxX(), textLeft) << width << " " << shown;
            EXPECT_GT(header->rightLine()->frame().minX(), textLeft + textWidth) << width << " " << shown;
            EXPECT_GE(header->leftLine()->frame().minX(), 0) << width;
            EXPECT_LE(header->rightLine()->frame().maxX(), width) << width;
        }
    }
    ui::Screen::main().set(320, 568);
    const auto narrow = ui::make<TimeHeaderView>(ui::Rect{0, 10, 320, 15});
    // The left rule covers 60 to 118 and the right one 200 to 258, which leaves 82 points between
    // them for the time.
    EXPECT_EQ(narrow->leftLine()->frame(), (ui::Rect{60, 2, 58, 2})) << "a 320-point screen keeps its places";
    EXPECT_EQ(narrow->rightLine()->frame(), (ui::Rect{200, 2, 58, 2}));
    // The screen size is shared by all tests in the process, so it is put back before this one
    // ends.
    ui::Screen::main().reset();
}

// A bubble's tail takes the side it points from: the text of a received bubble (tail on the left) and of
// an own one (tail on the right) starts and ends clear of the tail and of the bubble's edges.
TEST_F(ChatScreenTest, BubbleTextStaysClearOfTheTailOnEitherSide) {
    for (const std::string& text : {std::string("好"), std::string("明天上午九点在校门口集合，别迟到"),
                                    std::string(300, 'x')}) {
        for (const int fromSelf : {1, 0}) {
            SCOPED_TRACE(fromSelf == 1 ? "own" : "received");
            auto cell = ui::make<ChatTextTableViewCell>(ui::TableViewCellStyle::Default, kChatTextCell);
            ADTChatMessage message;
            message.m_contentType = ChatContentType::Text;
            message.m_strShiftedMsg = text;
            message.m_isFromSelf = fromSelf;
            message.m_oppositeChaterId = "1034_6001";
            cell->setValueDataWithMsg(message);
            const ui::Rect bubble = cell->m_bubbleBackGroundView()->frame();
            const ui::Rect content = cell->m_content()->frame();
            const double textWidth = chatBubbleTextSize(text).width;
            // The part of the bubble that holds text, in the bubble's own coordinates. A received
            // bubble loses the tail's width on the left and an own one on the right, and the text
            // must keep at least 4 points from either end of what remains.
            const double bodyLeft = fromSelf == 1 ? 0 : kChatBubbleTailWidth;
            const double bodyRight = bubble.width() - (fromSelf == 1 ? kChatBubbleTailWidth : 0);
            EXPECT_GE(content.minX() - bodyLeft, 4) << text;
            EXPECT_GE(bodyRight - (content.minX() + textWidth), 4) << text;
            EXPECT_LE(content.maxX(), bubble.width()) << text;
        }
    }
}

// The chat draws its own bar over the screen's clear one: one back arrow shows, and a tap on it leaves.
TEST_F(ChatScreenTest, TheChatBarShowsOneBackArrowAndATapOnItLeaves) {
    loginToChat();
    // A plain screen goes in as root so that the chat is pushed and has somewhere to go back to.
    // Since the navigation is made here, the driver has to be made here too: openScreen creates it
    // only together with a navigation of its own.
    navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
    driver.emplace(navigation);
    auto screen = openChat(kParentAccount);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    std::vector<std::shared_ptr<ui::Button>> arrows;
    for (const auto& button : driver->findAll<ui::Button>()) {
        if (const auto image = button->currentImage(); image && image->name() == "news_back") {
            arrows.push_back(button);
        }
    }
    ASSERT_EQ(arrows.size(), 1u) << driver->dump();
    // A finger on the arrow touches whatever lies on top there.
    const auto& arrow = arrows.front();
    // The arrow's middle is converted to window coordinates and the window is asked which view
    // lies there. Tapping that view and not the arrow itself would reveal another bar lying over
    // the arrow.
    const ui::Rect shown = arrow->convertRect(arrow->bounds(), driver->window().get());
    const auto touched = driver->window()->hitTest({shown.midX(), shown.midY()});
    ASSERT_TRUE(touched);
    ASSERT_TRUE(driver->tap(touched));
    driver->runPending();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ChatScreenTest, TheInputBarJudgesTheLengthAfterTheChangeAndSwitchesModes) {
    auto bar = InputAndUploadView::initWithFrame({0, 0, 375, 63});
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    ui::TextView& text = *bar->m_comment();
    // The limit applies to the length after the change: 499 + 2 is 501 and refused, 499 + 1 is 500
    // and accepted. The final size of 500 also shows that the refused paste left nothing behind.
    ASSERT_TRUE(text.paste(std::string(499, 'a')));
    EXPECT_FALSE(text.paste("bb")) << "a paste that would pass 500 is refused";
    EXPECT_TRUE(text.paste("b"));
    EXPECT_EQ(bar->m_comment()->text().size(), 500u);

    // Called directly, as this bar stands alone without a window or a driver. Voice mode swaps the
    // send button for the speak button, and the second call has to bring the text back untouched.
    bar->audioBtnClicked(*bar->m_audio());
    EXPECT_TRUE(bar->audioBtnState());
    EXPECT_FALSE(bar->m_speakBtn()->isHidden());
    EXPECT_TRUE(bar->send_btn()->isHidden());
    bar->audioBtnClicked(*bar->m_audio());
    EXPECT_FALSE(bar->audioBtnState());
    EXPECT_TRUE(bar->m_speakBtn()->isHidden());
    EXPECT_EQ(bar->m_comment()->text().size(), 500u) << "the text survives the round trip";
    InputContentInChatViewManger::sharedInstance().clearInputConten();
}

TEST_F(ChatScreenTest, TheInputBarCountsLinesAtItsGrowthPlaceAndStartsOverOnSendOrClearing) {
    auto bar = InputAndUploadView::initWithFrame({0, 0, 375, 63});
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    ui::TextView& text = *bar->m_comment();
    ASSERT_TRUE(text.paste(std::string(34, 'a')));
    EXPECT_EQ(bar->m_addCount(), 0) << "typing up to the growth place counts nothing";
    // The first 34 characters count nothing; the one inserted at position 34 raises the count to
    // 1, and the position is remembered as the old length. Taking that same character away brings
    // the count back to 0.
    ASSERT_TRUE(text.paste("b"));
    EXPECT_EQ(bar->m_addCount(), 1);
    EXPECT_EQ(bar->m_oldLen(), 34);
    text.setSelectedRange({34, 1});
    text.deleteBackward();
    EXPECT_EQ(bar->m_addCount(), 0) << "a deletion there takes the line back";
    ASSERT_TRUE(text.paste("c"));
    ASSERT_EQ(bar->m_addCount(), 1);
    // Deleting from position 0 resets count and old length, although 34 characters are still in
    // the field: it is the place of the deletion that matters here, not whether the field is
    // empty.
    text.setSelectedRange({0, 1});
    text.deleteBackward();
    EXPECT_EQ(bar->m_addCount(), 0) << "clearing from the start starts over";
    EXPECT_EQ(bar->m_oldLen(), 0);

    auto listener = std::make_shared<RecordingInputListener>();
    bar->m_delegate = listener;
    // The field holds 34 characters again. The \"d\" goes in at position 33 and counts nothing; it
    // leaves the caret at 34, so the \"e\" goes in at the growth place and raises the count to 1,
    // which the send then has to clear.
    text.setSelectedRange({33, 0});
    ASSERT_TRUE(text.paste("d"));
    ASSERT_TRUE(text.paste("e"));
    ASSERT_EQ(bar->m_addCount(), 1);
    bar->sendBtnClicked(*bar->send_btn());
    EXPECT_EQ(listener->sent.size(), 1u);
    EXPECT_EQ(bar->m_addCount(), 0) << "a send starts over";
    InputContentInChatViewManger::sharedInstance().clearInputConten();
}

TEST_F(ChatScreenTest, TheInputBarsOlderLayoutsAndTheKeyboardOnRequest) {
    // The two heights differ in one result only: at 480 the speak button moves up by 2 points, at
    // 667 it stays. The voice and more buttons move down by 10 in both.
    for (const double screenHeight : {667.0, 480.0}) {
        ui::Screen::main().set(320, screenHeight);
        auto bar = InputAndUploadView::initWithFrame({0, 0, 320, 63});
        const ui::Rect voice = bar->m_audio()->frame();
        const ui::Rect more = bar->m_pic()->frame();
        const ui::Rect speak = bar->m_speakBtn()->frame();
        bar->adjustView();
        EXPECT_TRUE(bar->m_comment()->isHidden());
        EXPECT_TRUE(bar->send_btn()->isHidden());
        EXPECT_EQ(bar->m_audio()->frame(), voice.offsetBy(0, 10));
        EXPECT_EQ(bar->m_pic()->frame(), more.offsetBy(0, 10));
        EXPECT_EQ(bar->m_speakBtn()->frame(), speak.offsetBy(0, screenHeight == 480 ? -2 : 0)) << screenHeight;
    }
    ui::Screen::main().reset();

    auto bar = InputAndUploadView::initWithFrame({0, 0, 375, 63});
    bar->setDymanicInputType();
    EXPECT_EQ(bar->m_scroller()->frame(), (ui::Rect{20, 10, 240, 43}));
    // The field sits centred in the scroller: 240 - 234 leaves 3 points on either side, and 43 -
    // 40 leaves 1.5 above and below.
    EXPECT_EQ(bar->m_comment()->frame(), (ui::Rect{3, 1.5, 234, 40}));
    EXPECT_TRUE(bar->m_audio()->isHidden());
    EXPECT_TRUE(bar->m_pic()->isHidden());

    auto window = ui::make<ui::Window>(ui::Screen::main().bounds());
    // The bar is put into a window before focus is asked for, since a view outside a window cannot
    // become first responder.
    window->addSubview(bar);
    bar->showKeyboard();
    EXPECT_TRUE(bar->m_comment()->isFirstResponder());
    bar->hideKeyboard();
    EXPECT_FALSE(bar->m_comment()->isFirstResponder());
}

TEST_F(ChatScreenTest, WhatIsSentIsWhatTheBarShowsWhereverTheCaretStood) {
    loginToChat();
    auto screen = openChat(kParentAccount);
    const auto& view = *screen->m_mainView();
    const auto& bar = view.m_input();
    // The emoji panel comes up through the more panel's emoji button and stays until the chat scrolls.
    const auto pick = [&](int position) { pickEmoji(view, position); };
    const auto send = [&] {
        // The row count from before the tap tells a new row from an old one. If nothing was added
        // the answer is an empty string, so the last message of an earlier case is not taken for
        // this one.
        const std::size_t shown = view.m_arrMsg().size();
        EXPECT_TRUE(driver->tap(bar->send_btn()));
        return view.m_arrMsg().size() > shown ? view.m_arrMsg().back()->m_strMessageBody : std::string();
    };
    expectWhatIsSentIsWhatTheBarShows(*driver, {bar->m_comment(), pick, send});
}

TEST_F(ChatScreenTest, TheOlderRecorderCapsAtSixtySecondsDropsShortOnesAndKeepsAFailedUploadAsFailed) {
    const auto uploads = std::make_shared<net::RecordingTransport>();
    // Uploads go to a transport that records requests, so the test can count them and report the
    // failure itself. The manager is shared, which is why it is reset at the end.
    HttpConnctionManager::useTransportForTesting(uploads);
    loginToChat();
    auto screen = openChat(kParentAccount);
    const auto shortFile = home() / "short.opus";
    const auto longFile = home() / "long.opus";
    ASSERT_TRUE(os::writeFileAtomically(shortFile, "OggS"));
    ASSERT_TRUE(os::writeFileAtomically(longFile, "OggS"));

    // No recording has been started on this screen, so the report is not its own and must leave
    // the length at 0 and send no request.
    screen->recordingFinishedWithFileName_time(longFile.string(), 5);
    EXPECT_EQ(screen->m_duration(), 0) << "a report without a recording of this screen is ignored";
    EXPECT_EQ(uploads->requestCount(), 0u);

    speak(16000);
    // Starting a recording makes the screen take the reports that follow, and cancelling at once
    // stops the real recorder, so that only the reports made by hand below have an effect.
    screen->startRecord();
    screen->cancenRecord();

    // At 0.4 seconds the recording is too short: its file is deleted, the tip appears and no row
    // is made.
    screen->recordingFinishedWithFileName_time(shortFile.string(), 0.4);
    driver->runPending();
    EXPECT_FALSE(std::filesystem::exists(shortFile));
    EXPECT_TRUE(driver->find<RoecordTimeTooShortTipView>());
    EXPECT_TRUE(screen->m_mainView()->m_arrMsg().empty());

    // The reported 75 seconds are cut to 60, both on the screen and in the row. The single request
    // counted below also shows that the short recording was never uploaded.
    screen->recordingFinishedWithFileName_time(longFile.string(), 75);
    driver->runPending();
    EXPECT_EQ(screen->m_duration(), 60);
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    const auto& shown = *screen->m_mainView()->m_arrMsg().back();
    EXPECT_EQ(shown.m_contentType, ChatContentType::Audio);
    EXPECT_EQ(shown.m_messageStatus, ChatMessageStatus::Sending);
    EXPECT_EQ(shown.m_strMediaPath, "long.opus");
    EXPECT_EQ(shown.m_duration, 60);
    EXPECT_EQ(uploads->requestCount(), 1u) << "the file goes up before it is sent";

    // After the failure the stored row keeps the full path of the recording as its body and has no
    // media path, while the row shown during the upload had the bare file name as its media path.
    // Nothing goes to the broker, since the upload has to succeed first.
    screen->uploadAudioFailed_error(longFile.string(), ApiError{});
    const auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_messageStatus, ChatMessageStatus::SendFailed);
    EXPECT_EQ(rows[0]->m_strMessageBody, longFile.string());
    EXPECT_TRUE(rows[0]->m_strMediaPath.empty());
    EXPECT_EQ(screen->m_mainView()->m_arrMsg().back()->m_messageStatus, ChatMessageStatus::SendFailed);
    EXPECT_TRUE(broker.received().empty());
    HttpConnctionManager::resetForTesting();
}

TEST_F(ChatScreenTest, AFailedTextIsResentUnderItsKeyAndRowsAndTheChatCanBeDeleted) {
    loginToChat();
    // Opened first only to lie beneath the chat under test, so that the end can check which screen
    // a cleared chat returns to.
    const auto under = openChat(kOtherParentAccount);
    auto screen = openChat(kParentAccount);
    typeAndSend(*screen, "第一条");
    typeAndSend(*screen, "第二条");
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 2; }));
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 2u);
    // A copy of the row, not a pointer to it, so its key is still at hand after the message is
    // deleted. The failed status is then written to the store alone, since the broker had accepted
    // the text.
    const auto first = *screen->m_mainView()->m_arrMsg()[0];
    sqliteADO::updateMsgStatusTo_withCid(ChatMessageStatus::SendFailed, first.m_idInDB);

    screen->reSendFailedMsg(first);
    // The third frame is the resend after the two first sends. The status is awaited separately
    // because the acknowledgement comes after the frame has arrived.
    ASSERT_TRUE(driveUntil([&] { return broker.received().size() == 3; }));
    EXPECT_FALSE(screen->m_isResendFile());
    ASSERT_TRUE(driveUntil(
        [&] { return storedRows(kParentAccount).at(0)->m_messageStatus == ChatMessageStatus::Sent; }));
    auto rows = storedRows(kParentAccount);
    ASSERT_EQ(rows.size(), 2u) << "a resent text keeps its one row";
    EXPECT_EQ(rows[0]->m_idInDB, first.m_idInDB);
    EXPECT_EQ(rows[0]->m_messageStatus, ChatMessageStatus::Sent);

    // The screen deletes by number while the row keeps its key as text, so the key has to be a
    // decimal number; stoll throws on anything else.
    screen->deleteMsg(std::stoll(first.m_idInDB));
    EXPECT_TRUE(driver->findByText(ChatMainViewController::kDeleteSucceededTip));
    ASSERT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);
    EXPECT_EQ(screen->m_mainView()->m_arrMsg()[0]->m_strMessageBody, "第二条");
    EXPECT_EQ(storedRows(kParentAccount).size(), 1u);
    // Two seconds let the tip of the first deletion go. Without them the check below would find
    // that old tip and fail for the wrong reason.
    driver->advance(2);
    screen->deleteMsg(424242);
    EXPECT_FALSE(driver->findByText(ChatMainViewController::kDeleteSucceededTip)) << "an unknown key shows nothing";
    EXPECT_EQ(screen->m_mainView()->m_arrMsg().size(), 1u);

    ADTChatMessage group = *screen->m_currentMsg();
    // The same chat with its type changed to group, so the type alone decides that no question is
    // asked.
    group.m_chatType = 1;
    screen->clearAllMsgWith(group);
    EXPECT_FALSE(driver->findByText("确定删除该聊天以及所有聊天纪录?")) << "groups are never cleared";
    screen->clearAllMsgWith(*screen->m_currentMsg());
    const auto alert = driver->find<CommonAlertView>();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(driver->findByText("确定删除该聊天以及所有聊天纪录?"));
    // The answers are given by index through the alert's callback: 0 leaves the stored row in
    // place, 1 clears the chat and goes back to the screen underneath.
    screen->alertView_clickButtonWithIndex(*alert, 0);
    EXPECT_EQ(storedRows(kParentAccount).size(), 1u) << "cancel keeps the chat";
    screen->alertView_clickButtonWithIndex(*alert, 1);
    driver->runPending();
    EXPECT_TRUE(storedRows(kParentAccount).empty());
    EXPECT_EQ(navigation->topViewController(), under) << "a cleared chat goes back";
}

TEST_F(ChatScreenTest, APictureWithoutAnAddressOpensFullWindowAndZoomsWithinThreeScreens) {
    // The frames below are worked out for a screen of 320 by 568 points, of which 464 points of
    // height are usable with this system version. Both are set before the chat opens.
    ui::Screen::main().set(320, 568);
    ui::Screen::main().setSystemVersion("7.0");
    auto chat = openChat(kParentAccount);
    auto picture = ui::make<ReceivedImageview>(ui::Rect{0, 0, 100, 80});
    const auto file = home() / "small.jpg";
    const auto jpeg = img::encodeJpeg(img::Bitmap(100, 80), 0.8);
    ASSERT_TRUE(jpeg);
    ASSERT_TRUE(os::writeFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(jpeg->data()), jpeg->size())));
    picture->m_origianPicturePath = file.string();
    chat->m_mainView()->addSubview(picture);
    picture->imageTouched();
    const auto expanded = driver->find<ExpanedImageView>();
    ASSERT_TRUE(expanded);
    EXPECT_DOUBLE_EQ(ExpanedImageView::usableHeight(), 464);
    // The picture of 100 by 80 is shown at 200 by 160 and centred: (320 - 200) / 2 is 60 and (464
    // - 160) / 2 is 152.
    EXPECT_EQ(expanded->expandImageview()->frame(), (ui::Rect{60, 152, 200, 160}));

    struct Layout {
        ui::Size picture;
        ui::Rect shown;
    };
    // A picture that fits keeps its size and is centred; a larger one shrinks by the tighter side.
    // For 400 by 800 the height decides, 464 / 800 = 0.58, which gives 232 by 464 at x = 44. For
    // 640 by 480 the width decides, 0.5, which gives 320 by 240 at y = 112.
    for (const auto& [size, shown] : {Layout{{300, 250}, {10, 107, 300, 250}},
                                      Layout{{400, 800}, {44, 0, 232, 464}},
                                      Layout{{640, 480}, {0, 112, 320, 240}}}) {
        expanded->setSize(size);
        EXPECT_EQ(expanded->expandImageview()->frame(), shown) << size.width << "x" << size.height;
    }

    // The last layout left the picture 320 points wide, so 2.5 times makes 800, inside the limit
    // of 3 * 320 = 960. Doubling again would give 1600, and the width stays at 800 and is not
    // stretched to 960. The last scale is back at 1 after the pinch, so the next one starts
    // afresh.
    ASSERT_TRUE(driver->pinch(expanded->expandImageview(), 2.5));
    EXPECT_DOUBLE_EQ(expanded->originalSize().width, 800);
    EXPECT_DOUBLE_EQ(expanded->lastScale(), 1);
    ASSERT_TRUE(driver->pinch(expanded->expandImageview(), 2));
    EXPECT_DOUBLE_EQ(expanded->originalSize().width, 800) << "never wider than three screens";

    ASSERT_TRUE(driver->tap(expanded->closeButton()));
    EXPECT_FALSE(driver->find<ExpanedImageView>());
}

}  // namespace
}  // namespace lumesca::test
