/*
 * Exercises the small helpers around the chat screen: reminder wording, packet and hex conversion,
 * the message queue, sounds, the button panel, the history header and the new-message banner.
 * Several of them keep state in shared objects, so that state is reset around or within the tests.
 * Delays are checked by moving the clock with advance, while the queue test runs real threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "chat/ChatRefreshHeaderView.h"
#include "chat/ChatReminderText.h"
#include "chat/MessageQueue.h"
#include "chat/SelectFileView.h"
#include "chat/TheLastUnreadedMsgImageVIew.h"
#include "chat/WQPlaySound.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/ChatServiceUtil.h"
#include "platform/av/SystemSound.h"
#include "platform/os/Files.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/SandboxFixture.h"

namespace lumesca::test {
namespace {

// Sound history and screen size belong to shared objects, so both are reset before a test and
// again after it. Otherwise the 320 by 568 screen of the panel test would still be set for
// whatever runs next in the process.
class ChatSupportTest : public SandboxClockFixture {
  protected:
    void SetUp() override {
        SandboxClockFixture::SetUp();
        av::SystemSound::shared().reset();
        ui::Screen::main().reset();
    }
    void TearDown() override {
        av::SystemSound::shared().reset();
        ui::Screen::main().reset();
        SandboxClockFixture::TearDown();
    }
};

// Every callback appends its own word, so a test sees which button was reported, how often and in
// what order.
class RecordingPanelDelegate : public SelectFileViewDelegate {
  public:
    void selectEmotionBtn() override { chosen.push_back("emoji"); }
    void selectTakePhotoBtn() override { chosen.push_back("camera"); }
    void selectPhotoBtn() override { chosen.push_back("photos"); }
    void selectLocationBtn() override { chosen.push_back("location"); }
    std::vector<std::string> chosen;
};

TEST_F(ChatSupportTest, ReminderTextsFillTheirPlaceholdersAsPlainText) {
    struct Case {
        int contentType;
        int chatType;
        std::string expected;
    };
    // The body holds "%@" on purpose: it has to come out as typed, not be taken for a place to
    // fill. A location has no reminder, hence the empty text.
    const Case cases[] = {
        {ChatContentType::Text, 0, "王老师：100%@好"},
        {ChatContentType::Text, 1, "王老师（一班）：100%@好"},
        {ChatContentType::Audio, 0, "王老师发来一段语音"},
        {ChatContentType::Audio, 1, "王老师在一班发来一段语音"},
        {ChatContentType::Picture, 0, "王老师发来一张图片"},
        {ChatContentType::Picture, 1, "王老师在一班发来一张图片"},
        {ChatContentType::Location, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chatReminderText(c.contentType, c.chatType, "王老师", "一班", "100%@好"), c.expected)
            << c.contentType << "/" << c.chatType;
    }
    // Filling the places one after another could find the name's own "%2$@" and put the body
    // there, giving "x：x".
    EXPECT_EQ(chatReminderText(ChatContentType::Text, 0, "%2$@", "", "x"), "%2$@：x")
        << "a name holding a placeholder is not expanded again";
}

TEST_F(ChatSupportTest, ChatServiceUtilReadsPacketsAndHexText) {
    const std::vector<std::uint8_t> packet{0x00, 0x01, 0x02, 0x03, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00};
    // The length is read from offset 4, low byte first: 0x34 + 0x12 * 256 = 52 + 4608 = 4660. One
    // byte fewer than these ten gives 0.
    EXPECT_EQ(ChatServiceUtil::lengthOfPacket(packet), 4660);
    EXPECT_EQ(ChatServiceUtil::lengthOfPacket(std::span(packet).first(9)), 0);
    EXPECT_EQ(ChatServiceUtil::hexStringFromString(std::vector<std::uint8_t>{0x0A, 0xFF}), "0aff");
    EXPECT_EQ(ChatServiceUtil::hexStringFromString({}), "");
    EXPECT_EQ(ChatServiceUtil::hexStringFrom("AB"), "4142");
    struct Case {
        const char* hex;
        std::optional<std::vector<std::uint8_t>> bytes;
    };
    // Spaces between bytes are accepted. Empty text is valid and gives no bytes, whereas an odd
    // number of digits or a letter beyond F gives no value at all.
    const Case cases[] = {{"0a ff", std::vector<std::uint8_t>{0x0A, 0xFF}},
                          {"", std::vector<std::uint8_t>{}},
                          {"abc", std::nullopt},
                          {"0G", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChatServiceUtil::stringToByte(c.hex), c.bytes) << c.hex;
    }
    EXPECT_EQ(ChatServiceUtil::userIdForChat(), "");
    EXPECT_EQ(ChatServiceUtil::sessionId(), "");
    EXPECT_FALSE(ChatServiceUtil::tcpPort());
}

TEST_F(ChatSupportTest, MessageQueueLosesNothingBetweenThreads) {
    MessageQueue queue;
    constexpr int kProducers = 4;
    constexpr int kEach = 500;
    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&queue, &producersDone, producer] {
            for (int i = 0; i < kEach; ++i) {
                ADTChatMessage message;
                message.m_strMessageBody = std::to_string(producer);
                queue.pushTheLastestMsg(message);
            }
            // Counted after the producer's last push, so when the count reaches 4 every message is
            // already in the queue.
            ++producersDone;
        });
    }
    // Takes while the producers put, until every one of them is done: a lost message fails the count below
    // instead of keeping the test waiting for it.
    int popped = 0;
    while (producersDone < kProducers) {
        if (queue.popTheOldestMsg()) {
            ++popped;
        } else {
            std::this_thread::yield();
        }
    }
    // Takes what was pushed after the loop above last looked; with the producers done, an empty
    // queue now means the end.
    while (queue.popTheOldestMsg()) {
        ++popped;
    }
    // A thread still joinable when the vector is destroyed would terminate the program.
    for (auto& producer : producers) {
        producer.join();
    }
    // 4 * 500 = 2000: fewer means a lost message, more means one taken twice. The order is not
    // checked.
    EXPECT_EQ(popped, kProducers * kEach);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.popTheOldestMsg());
}

TEST_F(ChatSupportTest, PlaySoundRecordsWhatPlayedAndMakesNothingOfAMissingFile) {
    WQPlaySound::initForPlayingVibrate().play();
    const auto missing = WQPlaySound::initForPlayingSystemSoundEffectWith_ofType("ReceivedMessage", "caf");
    EXPECT_EQ(missing.soundID(), 0u) << "this platform has no system sound folder";
    missing.play();
    const auto bundled = WQPlaySound::initForPlayingSoundEffectWith("no-such-sound.caf");
    EXPECT_EQ(bundled.soundID(), 0u);
    // The list holds the vibration alone, so playing a sound whose id is 0 left no record.
    EXPECT_EQ(av::SystemSound::shared().played(), std::vector<av::SystemSound::SoundId>{av::SystemSound::kVibrate});
}

TEST_F(ChatSupportTest, MorePanelFlashesThenReportsTheButton) {
    ui::Screen::main().set(320, 568);
    auto panel = ui::make<SelectFileView>(ui::Rect{0, 0, 320, 100});
    auto delegate = std::make_shared<RecordingPanelDelegate>();
    panel->m_delegate = delegate;
    std::vector<std::shared_ptr<ButtonInSelectFileView>> buttons;
    for (const auto& view : panel->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ButtonInSelectFileView>(view)) {
            buttons.push_back(button);
        }
    }
    ASSERT_EQ(buttons.size(), 3u);
    // The left edges are 104 apart: 30, 134, 238. The order of the subviews is the order from left
    // to right.
    EXPECT_DOUBLE_EQ(buttons[0]->frame().minX(), 30);
    EXPECT_DOUBLE_EQ(buttons[1]->frame().minX(), 134);
    EXPECT_DOUBLE_EQ(buttons[2]->frame().minX(), 238);

    // First tap at 0 s: the highlight is gone by 0.1 s, but nothing is reported yet. The second
    // tap comes at 0.1 s, one report is in at 0.3 s and the other at 0.4 s. Each tap therefore
    // keeps its own delay, and the second neither cancels the first nor merges with it.
    buttons[1]->clicked();
    EXPECT_TRUE(buttons[1]->isSelected());
    advance(0.1);
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_TRUE(delegate->chosen.empty());
    buttons[1]->clicked();
    advance(0.2);
    EXPECT_EQ(delegate->chosen, std::vector<std::string>{"camera"});
    advance(0.1);
    EXPECT_EQ(delegate->chosen, (std::vector<std::string>{"camera", "camera"})) << "two taps, two reports";
}

TEST_F(ChatSupportTest, TheChatHistoryHeaderIsRegisteredWithItsTexts) {
    // Created by its name as a string, so a missing registration shows here as null.
    auto header = ui::ClassRegistry::shared().create<ChatRefreshHeaderView>("ChatRefreshHeaderView");
    ASSERT_TRUE(header);
    auto list = ui::make<ui::ScrollView>(ui::Rect{0, 0, 320, 400});
    header->attachTo(list);
    EXPECT_EQ(header->statusLabel()->text(), ChatRefreshHeaderView::kNormalText);
    header->beginRefreshing();
    EXPECT_EQ(header->statusLabel()->text(), ChatRefreshHeaderView::kRefreshingText);
    // The inset is set on the list, so the header must be attached before refreshing begins.
    EXPECT_DOUBLE_EQ(list->contentInset().top, 64);
    header->endRefreshing();
    EXPECT_EQ(header->statusLabel()->text(), ChatRefreshHeaderView::kNormalText);
}

TEST_F(ChatSupportTest, TheBannerHidesThreeSecondsAfterItsLastMessageAndGoesBackForItsChat) {
    // The banner is one shared instance that the fixture does not reset.
    NewMessageReceivedUtil::resetForTesting();
    const auto& banner = TheLastUnreadedMsgImageVIew::sharedInstance();
    ADTChatMessage first;
    first.m_chatId = "1034_1";
    first.m_chatType = 0;
    first.m_strOppositeSideName = "甲";
    NewMessageReceivedUtil::showNewMessage(first);
    advance(2);
    ADTChatMessage second = first;
    second.m_chatId = "1034_2";
    second.m_strOppositeSideName = "乙";
    NewMessageReceivedUtil::showNewMessage(second);
    EXPECT_EQ(banner->m_tipLab()->text(), "乙");
    // Now at 4 s: the first message alone would have hidden the banner at 3 s, while the second,
    // shown at 2 s, keeps it until 5 s.
    advance(2);
    EXPECT_FALSE(banner->isHidden()) << "the later message restarted the 3 s";
    advance(1);
    EXPECT_TRUE(banner->isHidden());

    // Copied from the first message, so it carries the name 甲 and chat 1034_1; a label still
    // reading 乙 proves the name was not taken over.
    ADTChatMessage strange = first;
    strange.m_chatType = 2;
    NewMessageReceivedUtil::showNewMessage(strange);
    EXPECT_EQ(banner->m_tipLab()->text(), "乙") << "an unknown chat type leaves the labels";
    NewMessageReceivedUtil::hiddenMessage("1034_9");
    NewMessageReceivedUtil::hiddenMessage("1034_1");
    EXPECT_DOUBLE_EQ(banner->frame().minY(), -18);
    // Lets a hide that is still pending run out here, not in a later test that uses the same
    // banner.
    advance(3);
}

}  // namespace
}  // namespace lumesca::test
