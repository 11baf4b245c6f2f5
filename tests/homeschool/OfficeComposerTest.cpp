/*
 * Drives the office message composer through its screens and delegate methods, and checks both
 * what the user sees and what reaches the scripted gateway. The fixture answers the group list and
 * the send command; the tests then choose recipients, add text, photos or a recording, confirm the
 * send, and read the recorded calls back. Attachments are uploaded before the message, so a
 * message call at the gateway means its uploads are over. Replies to the message pass through
 * `sendGate`, which a test can swap for a closed gate to look at the composer while a send is
 * under way.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComposerFixture.h"
#include "foundation/DateExtensions.h"
#include "foundation/LocalImageHelper.h"
#include "homeschool/AddSendViewController.h"
#include "homeschool/HeadView.h"
#include "homeschool/HomeSchoolScreenEntry.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/OfficeMessageListViewController.h"
#include "homeschool/RecipientListTableViewCell.h"
#include "homeschool/RecipientListViewController.h"
#include "homeschool/SendOfficeMessageViewController.h"
#include "media/RecordTipView.h"
#include "media/RecorderManager.h"
#include "media/RoecordTimeTooShortTipView.h"
#include "platform/av/AudioSession.h"
#include "platform/av/Microphone.h"
#include "platform/av/MicrophonePermission.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/av/ToneSource.h"
#include "platform/av/WavFileSource.h"
#include "platform/img/JpegCodec.h"
#include "platform/sdk/AssetPickerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "support/AvState.h"
#include "support/ChildProcess.h"
#include "support/WavWriter.h"
#include "widgets/ImageContentView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

json officeMember(const std::string& id, const std::string& name) {
    return {{"id", id}, {"name", name}};
}

// A teacher's office composer on a gateway that lists office groups 11 (type 2, two members) and 12
// (type 3, four members), takes uploads and office messages; the microphone hears a steady tone.
class OfficeComposerTest : public ComposerVoiceTest {
  protected:
    // The group types are deliberately mixed, a number for group 11 and a string for group 12, so
    // both forms pass through the parsing. The send handler captures `this` and reads `sendGate`
    // when a request arrives, which is why a test can replace the gate after set-up and still hold
    // the next reply. The first gate is opened here, so replies are not held unless a test asks
    // for it.
    void SetUp() override {
        ComposerVoiceTest::SetUp();
        gateway.onCommand("getOfficeGroupInfo", [](const ServerCall&) {
            return ServerReply::encrypted(
                {{"result", "1"},
                 {"groupList",
                  {{{"group_id", "11"},
                    {"group_name", "校办"},
                    {"group_type", 2},
                    {"group_members", {officeMember("u1", "甲"), officeMember("u2", "乙")}}},
                   {{"group_id", "12"},
                    {"group_name", "教研组"},
                    {"group_type", "3"},
                    {"group_members",
                     {officeMember("u3", "丙"), officeMember("u4", "丁"), officeMember("u5", "戊"),
                      officeMember("u6", "己")}}}}}});
        });
        gateway.onCommand("sendOfficeMessage", [this](const ServerCall&) {
            ServerReply reply = ServerReply::encrypted({{"result", "1"}});
            reply.gate = sendGate;
            return reply;
        });
        sendGate->open();
    }

    std::shared_ptr<SendOfficeMessageViewController> openOffice() {
        return open<SendOfficeMessageViewController>("SendOfficeMessageViewController");
    }

    // Hands the photos straight to the picker's delegate method, in the order given, which is also
    // the strip order. The ASSERT inside leaves this helper but not the calling test, so a test
    // that depends on the photos has to check for them itself, as with photoCount().
    void attachFromAlbum(SendOfficeMessageViewController& composer, const std::vector<ui::ImagePtr>& photos) {
        composer.selectPhotoFromAlbum();
        auto album = std::dynamic_pointer_cast<sdk::AssetPickerController>(composer.presentedViewController());
        ASSERT_TRUE(album);
        std::vector<sdk::Asset> assets;
        for (const auto& picked : photos) {
            assets.push_back(sdk::Asset{sdk::AssetKind::Photo, picked, "ref"});
        }
        composer.assetPickerController_didFinishPickingAssets(*album, assets);
        // The picker's dismissal runs its animation first.
        advance(1.0);
    }

    // Builds the group through the same dictionary parser that server data uses, then sets
    // isSelectAll by hand. That flag matters for a group without members, where comparing chosen
    // members with all members cannot tell "whole" from "none".
    static std::shared_ptr<FriendGroup> group(const std::string& id, const std::string& name, json type,
                                              const std::vector<std::pair<std::string, std::string>>& members,
                                              bool selectAll = false) {
        json list = json::array();
        for (const auto& [memberId, memberName] : members) {
            list.push_back(officeMember(memberId, memberName));
        }
        auto made = FriendGroup::friendGroupWithDict(
            {{"group_id", id}, {"group_name", name}, {"group_type", type}, {"group_members", list}});
        made->isSelectAll = selectAll;
        return made;
    }

    // Also false when no button with that text is on the screen, so a false result alone does not
    // prove that the button is disabled.
    bool sendEnabled() const {
        const auto button = std::dynamic_pointer_cast<ui::Button>(driver->findByText("发送"));
        return button && button->isEnabled();
    }

    // Whether a spinner (not a tip) is on the screen.
    bool isWaiting() const {
        for (const auto& hud : driver->findAll<ui::ProgressHUD>()) {
            if (hud->mode() == ui::HUDMode::Indeterminate) {
                return true;
            }
        }
        return false;
    }

    // Shared with the replies already handed out: a test puts a new gate here to hold later
    // replies, and keeps its own pointer to open it.
    std::shared_ptr<ReplyGate> sendGate = std::make_shared<ReplyGate>();
};

// The road of one office message: the send menu, the office picker, text, three photos, a voice note from
// a WAV recording, a send time; the uploads one by one, the voice, the message, and the way back.
TEST_F(OfficeComposerTest, AnOfficeMessageGoesOutFromTheSendMenuWithPhotosVoiceAndATime) {
    // The microphone is given a file in place of the steady tone before any recording starts. The
    // signal has 8000 * 4 samples, more than the three-second hold further down takes at 8000
    // samples a second.
    const auto wav = std::filesystem::path(LocalImageHelper::getStoredFilePath()) / "speech.wav";
    ASSERT_TRUE(writeWavFile(wav, {}, av::speechLikeSignal(8000 * 4)));
    av::Microphone::shared().setSource(std::make_shared<av::WavFileSource>(wav));
    root = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(root);
    driver.emplace(navigation);
    struct MenuListener : AddSendViewControllerDelegate {
        // Weak, so the listener does not keep the navigation stack alive. The listener itself is
        // held by a local variable for the whole test.
        std::weak_ptr<ui::NavigationController> navigation;
        void sendOfficeMessageBtnActionDelegate(ui::Control*) override {
            auto composer = ui::ClassRegistry::shared().create<ui::ViewController>("SendOfficeMessageViewController");
            // The flag is set before the push, so the composer already has it when its view loads
            // and appears.
            if (auto* entry = dynamic_cast<HomeSchoolScreenEntry*>(composer.get())) {
                entry->setIsShowRecipientList(true);
            }
            navigation.lock()->pushViewController(composer, true);
        }
    };
    auto listener = std::make_shared<MenuListener>();
    listener->navigation = navigation;
    auto menu = ui::ClassRegistry::shared().create<AddSendViewController>("AddSendViewController");
    menu->setDelegate(listener);
    navigation->presentViewController(menu, true);
    driver->runPending();
    ASSERT_TRUE(driver->tapText("办公短信"));
    driver->runPending();
    auto composer = std::dynamic_pointer_cast<SendOfficeMessageViewController>(navigation->topViewController());
    ASSERT_TRUE(composer);
    // Lays the table out first, so that its rows exist before the recipients are chosen through
    // them.
    composer->homeworkTableView->layoutIfNeeded();
    EXPECT_EQ(composer->title(), "发办公短信");
    EXPECT_EQ(composer->recipientPerson.value_or(""), "") << "no last-used recipients";
    EXPECT_EQ(composer->issendself, 0);

    // The office picker: the whole of 校办, and 丁 and 己 of 教研组.
    ASSERT_TRUE(chooseRecipients(*composer, {1, 3}));
    EXPECT_TRUE(gateway.lastCall("getOfficeGroupInfo")) << "the picker lists the office groups";
    ASSERT_EQ(navigation->topViewController(), composer);
    // Whole groups are shown by their own name, single members by theirs. Positions 1 and 3 in
    // group 12 are u4 and u6, whose names follow that of group 11.
    EXPECT_EQ(composer->recipientPerson, "校办,丁,己");

    typeBody(*composer, "周五下午教研活动");
    attachFromAlbum(*composer, {photo(1200, 800), photo(600, 600), photo(800, 1200)});
    ASSERT_EQ(composer->photoCount(), 3u);
    ASSERT_TRUE(recordFor(*composer, 3.0));
    EXPECT_EQ(composer->m_duration, 3);

    composer->toolBarBtnActionDelegate(3);
    // Two days ahead keeps the time in the future however long the test runs. The form shows it
    // without the year, while the request checked below carries the year too.
    const os::Seconds sendAt = os::now() + 2 * 86400.0;
    composer->timingDatePicker->pick(sendAt);
    const std::string shown = DateExtensions::stringWithFormat(sendAt, "MM-dd HH:mm");
    EXPECT_EQ(composer->timingDateStr, shown);

    // The message is held at the server, so the waiting view and the disabled button can be seen.
    auto held = std::make_shared<ReplyGate>();
    // The closed gate has to be in place before the send is confirmed; otherwise the reply could
    // arrive before the waiting state is looked at.
    sendGate = held;
    ASSERT_TRUE(driver->tapText("发送"));
    EXPECT_TRUE(driver->findByText("确认在" + shown + "发送吗?"));
    ASSERT_TRUE(answerCommonAlert(1));
    EXPECT_FALSE(driver->findByText(HomeworkViewController::kTimedSendSet)) << "nothing is taken yet";
    // Once the message call is recorded, the uploads before it have finished, so they can be read
    // below without another wait.
    ASSERT_TRUE(waitUntil([&] { return !callsOf("sendOfficeMessage").empty(); }));
    EXPECT_TRUE(isWaiting()) << "the waiting view stays while the message goes";
    EXPECT_FALSE(sendEnabled());

    const auto uploaded = callsOf("sendMessageAttachment");
    ASSERT_EQ(uploaded.size(), 4u);
    // Each photo is scaled to a height of 600 with its proportions kept: 1200x800 shrinks by 0.75
    // to 900 wide, 600x600 stays as it is, and 800x1200 shrinks by 0.5 to 400 wide. The three
    // different widths also prove the upload order.
    const int expectedWidths[] = {900, 600, 400};
    for (int index = 0; index < 3; ++index) {
        const auto* part = uploaded[static_cast<std::size_t>(index)].request.part("fileupload");
        ASSERT_TRUE(part);
        const std::vector<std::uint8_t> bytes(part->content.begin(), part->content.end());
        const auto decoded = img::decodeJpeg(bytes);
        ASSERT_TRUE(decoded) << index;
        EXPECT_EQ(decoded->width(), expectedWidths[index]) << "photos go in strip order, 600 high";
        EXPECT_EQ(decoded->height(), 600);
    }
    // The voice is the fourth upload, after the three photos.
    const auto* voicePart = uploaded[3].request.part("fileupload");
    ASSERT_TRUE(voicePart);
    EXPECT_EQ(voicePart->fileName, "voice.spx");
    const auto decodedVoice = decodedBytes(voicePart->content);
    ASSERT_TRUE(decodedVoice) << "speexdec reads the voice part";
    // A lower bound and not an exact size: three times 16000 less 320 is 47680 bytes, which leaves
    // a little room for a recording cut slightly short.
    EXPECT_GE(*decodedVoice, 3u * 16000 - 320);

    const auto sent = callsOf("sendOfficeMessage").front();
    EXPECT_EQ(sent.field("smsMessageType"), "1");
    // Recipients travel in two sets of parallel lists. Group 11 was chosen whole, so its id and
    // type 2 go in the group lists. From group 12 two of four members were chosen, so u4 and u6 go
    // in the user lists, and the group id and type are repeated once per user to keep the
    // positions matched.
    EXPECT_EQ(sent.field("groupIds"), "11");
    EXPECT_EQ(sent.field("groupTypes"), "2");
    EXPECT_EQ(sent.field("userIds"), "u4,u6");
    EXPECT_EQ(sent.field("userGroupIds"), "12,12");
    EXPECT_EQ(sent.field("userGroupTypes"), "3,3");
    EXPECT_EQ(sent.field("messageContent"), "周五下午教研活动");
    // The numbers in these addresses follow the order of the uploads, with photos and voice
    // sharing one count: three photos take 1 to 3 and the voice takes 4.
    EXPECT_EQ(sent.field("picUrls"), "pic-1,pic-2,pic-3");
    EXPECT_EQ(sent.field("voiceUrl"), "voice-4");
    EXPECT_EQ(sent.field("timing"), DateExtensions::stringWithFormat(sendAt, "yyyy-MM-dd HH:mm"));
    EXPECT_EQ(sent.field("voicenum"), "3");
    EXPECT_EQ(sent.field("msgId"), "");
    EXPECT_EQ(sent.field("issendself"), "0");

    EXPECT_FALSE(driver->findByText(HomeworkViewController::kTimedSendSet)) << "the message is not taken yet";
    // Releases the held reply. The success text may appear from here on, which is why its absence
    // is checked just before.
    held->open();
    ASSERT_TRUE(
        waitUntil([&] { return driver->findByText(HomeworkViewController::kTimedSendSet) != nullptr; }));
    EXPECT_FALSE(driver->findByText("发送成功")) << "a timed message is only scheduled";
    // Two half-second steps make up the one second before the screen closes: after the first the
    // spinner is gone but the composer is still on top, after the second the root is back.
    advance(0.5);
    EXPECT_FALSE(isWaiting());
    EXPECT_EQ(navigation->topViewController(), composer) << "the screen stays a second";
    advance(0.5);
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), root);
}

// The refusal comes from the server after the local checks have passed. The composer then has to
// show the server's own text, enable the button again and stay open, so that the user can change
// the time and retry.
TEST_F(OfficeComposerTest, ARefusedTimedMessageIsNotSaidToBeSet) {
    gateway.onCommand("sendOfficeMessage", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"msg", "定时时间已过"}});
    });
    const auto composer = openOffice();
    // Set directly to get past the recipient check without going through the picker.
    composer->userIdsStr = "u1";
    typeBody(*composer, "明早开会");
    // Both forms of the time are filled in by hand here, the short one as shown on the form and
    // the full one with the year, since no date picker is used.
    composer->timingDateStr = "06-01 08:30";
    composer->timingStr = "2016-06-01 08:30";
    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("定时时间已过") != nullptr; }));
    EXPECT_FALSE(driver->findByText(HomeworkViewController::kTimedSendSet));
    EXPECT_TRUE(sendEnabled());
    EXPECT_EQ(navigation->topViewController(), composer);
}

// Each case gives groups, the positions picked in each, and the six strings the composer should
// derive. A group whose members are all picked folds into the group lists; a partly picked one
// adds its members to the user lists. The type 1 group is special: it folds only when an earlier
// whole group has already put a name in the list, and otherwise its members are listed one by one.
TEST_F(OfficeComposerTest, TheChoiceFoldsIntoGroupsAndMembersByGroupId) {
    const auto composer = openOffice();
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<FriendGroup>> groups;
        std::vector<std::vector<int>> picks;    // per group, the members chosen
        json expected;                          // groupIds, groupTypes, userIds, userGroupIds, userGroupTypes, names
    };
    const auto school = [] {
        return group("90", "全校联系人", 1, {{"s1", "甲"}, {"s2", "乙"}, {"s3", "丙"}});
    };
    const auto office = [] { return group("11", "校办", 2, {{"u1", "丁"}, {"u2", "戊"}}); };
    std::vector<Case> cases;
    // All three groups are picked whole, but the type 1 group comes first, when no name has been
    // collected. It therefore goes out as s1, s2 and s3 with group 90 and type 1 repeated three
    // times, while 11 and 13 go as groups. The shown names still give the school-wide group by its
    // own name.
    cases.push_back({"school-wide first travels as members", {school(), office(), group("13", "后勤", 4, {{"u7", "庚"}})},
                     {{0, 1, 2}, {0, 1}, {0}},
                     {"11,13", "2,4", "s1,s2,s3", "90,90,90", "1,1,1", "全校联系人,校办,后勤"}});
    // The same two kinds of group in the other order: group 11 has supplied a name by the time
    // group 90 is reached, so 90 joins the group ids and the user lists stay empty.
    cases.push_back({"school-wide after a whole group is a group", {office(), school()}, {{0, 1}, {0, 1, 2}},
                     {"11,90", "2,1", "", "", "", "校办,全校联系人"}});
    // A single member's name does not count as a collected group name, so group 90 is still
    // spelled out as members. Group names are shown before member names, even though u2 belongs to
    // the earlier group.
    cases.push_back({"school-wide after single members still travels as members",
                     {office(), school()}, {{1}, {0, 1, 2}},
                     {"", "", "u2,s1,s2,s3", "11,90,90,90", "2,1,1,1", "全校联系人,戊"}});
    // A whole group without a name leaves the names empty: the school-wide group after it still travels as
    // members.
    cases.push_back({"school-wide after a whole group of no name still travels as members",
                     {group("16", "", 5, {{"u9", "辛"}}), school()}, {{0}, {0, 1, 2}},
                     {"16", "5", "s1,s2,s3", "90,90,90", "1,1,1", "全校联系人"}});
    // Both groups have zero of zero members picked. Group 14 counts as whole because its
    // isSelectAll is set; group 15 does not have it and is left out altogether.
    cases.push_back({"an empty group chosen whole", {group("14", "空组", 3, {}, true), group("15", "未选", 3, {})},
                     {{}, {}}, {"14", "3", "", "", "", "空组"}});
    // Matching by name would mix these two groups. By id, 21 is complete and goes as a group,
    // while 22 has one of two members picked and contributes just "d".
    cases.push_back({"groups of one name stay apart by id",
                     {group("21", "同名", 2, {{"a", "子"}, {"b", "丑"}}), group("22", "同名", 3, {{"c", "寅"}, {"d", "卯"}})},
                     {{0, 1}, {1}}, {"21", "2", "d", "22", "3", "同名,卯"}});
    // Null types and names from the server travel and show as nothing, never as "<null>".
    const auto nullsOnly = [](const std::string& id, const json& members) {
        return FriendGroup::friendGroupWithDict(
            {{"group_id", id}, {"group_name", "无类型"}, {"group_type", nullptr}, {"group_members", members}});
    };
    // Group 31 is picked whole through its one member, so its id is sent with an empty type. Group
    // 32 is picked in part, so "f" is sent with group 32 and an empty type. The null member name
    // adds neither text nor a trailing comma to the shown names.
    cases.push_back({"null types and names",
                     {nullsOnly("31", json::array({{{"id", "e"}, {"name", nullptr}}})),
                      nullsOnly("32",
                                json::array({{{"id", "f"}, {"name", nullptr}}, officeMember("g", "辰")}))},
                     {{0}, {0}},
                     {"31", "", "f", "32", "", "无类型"}});
    // Comes last on purpose: the composer still holds the previous case's strings, so this shows
    // that an empty choice clears them, and the send below relies on that state.
    cases.push_back({"nothing chosen", {office(), school()}, {{}, {}}, {"", "", "", "", "", ""}});
    for (auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Both maps are keyed by group id. Indexing `chosen` creates an entry even when nothing is
        // picked, so an untouched group reaches the composer as an empty list and not as a missing
        // key.
        RecipientMembersByGroup all;
        RecipientMembersByGroup chosen;
        for (std::size_t index = 0; index < test.groups.size(); ++index) {
            const auto& made = test.groups[index];
            all[made->group_id] = made->group_members;
            auto& picked = chosen[made->group_id];
            for (int member : test.picks[index]) {
                picked.push_back(made->group_members[static_cast<std::size_t>(member)]);
            }
        }
        // One composer serves all the cases, so each call also has to replace the result of the
        // one before it.
        composer->doneBtnActionDelegate_selectFriendData_friendsData_originalFriendsData(nullptr, chosen, all,
                                                                                         test.groups);
        EXPECT_EQ((json{composer->classRoomIdsStr, composer->groupTypes, composer->userIdsStr, composer->groupTypeIds,
                        composer->userGroupTypes, composer->recipientPerson.value_or("<none>")}),
                  test.expected);
    }

    // After the last (empty) choice the send stops at the recipients.
    typeBody(*composer, "通知");
    ASSERT_TRUE(pressSendAndConfirm());
    EXPECT_TRUE(waitUntil([&] { return driver->findByText("收件人不能为空") != nullptr; }));
    EXPECT_TRUE(sendEnabled());
    EXPECT_TRUE(gateway.calls().empty() || callsOf("sendOfficeMessage").empty());
}

// Each failing case breaks one rule or two, and the tip tells which check came first. 501
// characters without recipients give the length tip, so length is checked before recipients. 500
// characters get past the length check and stop at the recipients. The last case has 500 visible
// characters, but the emoji takes two UTF-16 units, and 499 + 2 = 501 is too long.
TEST_F(OfficeComposerTest, ChecksRunInOrderOnTheTypedText) {
    const auto composer = openOffice();
    std::string full(500, 'a');
    struct Case {
        std::string text;
        bool recipients;
        const char* tip;
    };
    const Case cases[] = {
        {full + "b", false, "内容不能超过500个字"},
        {full, false, "收件人不能为空"},
        {"", true, "发送内容不能为空"},
        {std::string(499, 'a') + "😀", true, nullptr},  // 501 units
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text.size());
        composer->userIdsStr = test.recipients ? "u1" : "";
        composer->homeworkContent->setText(test.text);
        ASSERT_TRUE(pressSendAndConfirm());
        // A case without its own tip expects the length tip.
        const char* tip = test.tip ? test.tip : "内容不能超过500个字";
        EXPECT_TRUE(waitUntil([&] { return driver->findByText(tip) != nullptr; }));
        advance(1.0);
        EXPECT_TRUE(sendEnabled());
    }
    EXPECT_TRUE(callsOf("sendOfficeMessage").empty());

    // Exactly 500 characters are accepted, so the limit is inclusive. The last loop case left "u1"
    // as the recipient. With nothing attached, the address fields are sent empty and the voice
    // length as "0".
    composer->homeworkContent->setText(full);
    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(waitUntil([&] { return !callsOf("sendOfficeMessage").empty(); }));
    const auto sent = callsOf("sendOfficeMessage").front();
    EXPECT_EQ(sent.field("picUrls"), "");
    EXPECT_EQ(sent.field("voiceUrl"), "");
    EXPECT_EQ(sent.field("voicenum"), "0");
    EXPECT_EQ(sent.field("groupIds"), "");
    EXPECT_EQ(sent.field("userIds"), "u1") << "single members alone are recipients enough";
}

// Uploads run one at a time and stop at the first refusal. The second of three is refused, so two
// calls are recorded, the third photo is not tried and no message is sent. The retry starts again
// from the first photo: 2 + 3 = 5 calls, and the message carries the addresses numbered 3 to 5,
// not the one obtained in the first attempt.
TEST_F(OfficeComposerTest, ARefusedSecondUploadSendsNothingAndARetryUploadsAllAgain) {
    const auto composer = openOffice();
    composer->userIdsStr = "u1";
    typeBody(*composer, "三张照片");
    attachFromAlbum(*composer, {photo(60, 40), photo(40, 40), photo(40, 60)});
    // Refuses the second upload counted over the whole test; the retry's uploads are numbers 3 to
    // 5 and pass.
    refusedUpload = 2;
    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(waitUntil([&] { return driver->findByText("上传被拒") != nullptr; }));
    EXPECT_EQ(callsOf("sendMessageAttachment").size(), 2u);
    EXPECT_TRUE(callsOf("sendOfficeMessage").empty());
    EXPECT_TRUE(sendEnabled());
    advance(1.0);
    EXPECT_FALSE(isWaiting());

    ASSERT_TRUE(pressSendAndConfirm());
    ASSERT_TRUE(waitUntil([&] { return !callsOf("sendOfficeMessage").empty(); }));
    EXPECT_EQ(callsOf("sendMessageAttachment").size(), 5u);
    EXPECT_EQ(callsOf("sendOfficeMessage").front().field("picUrls"), "pic-3,pic-4,pic-5");
}

TEST_F(OfficeComposerTest, TheFormDrawsTheCopyToSelfFlagAndAsksBeforeLeavingWork) {
    addContact(kTeacherId, "王老师", "600");
    const auto composer = openOffice();
    auto& table = *composer->homeworkTableView;
    ASSERT_EQ(table.numberOfRows(0), 6);
    table.layoutIfNeeded();
    const auto selfRow = std::dynamic_pointer_cast<HomeworkTableViewCell>(table.cellForRow({0, 3}));
    ASSERT_TRUE(selfRow);
    EXPECT_EQ(selfRow->reuseIdentifier(), "selfsendCellIdentifier");
    ASSERT_TRUE(selfRow->selectSubjectBtn);
    EXPECT_FALSE(selfRow->selectSubjectBtn->isSelected()) << "the box shows the flag, which starts at 0";
    ASSERT_TRUE(driver->tap(selfRow->selectSubjectBtn));
    EXPECT_EQ(composer->issendself, 1);
    // The reload makes the table configure its rows again, so the selected box has to come from
    // the composer's flag and not from what the tap left on the old cell.
    table.reloadData();
    table.layoutIfNeeded();
    const auto redrawn = std::dynamic_pointer_cast<HomeworkTableViewCell>(table.cellForRow({0, 3}));
    ASSERT_TRUE(redrawn);
    EXPECT_TRUE(redrawn->selectSubjectBtn->isSelected());
    EXPECT_DOUBLE_EQ(*composer->heightForRow(table, {0, 0}), 40) << "no names yet";
    // The subject row still counts among the six rows but is given no height, which keeps the
    // other row numbers in place: copy-to-self stays at row 3.
    EXPECT_DOUBLE_EQ(*composer->heightForRow(table, {0, 1}), 0) << "no subject";

    // Leaving: untouched leaves; typed text, a photo or a recording asks.
    composer->backBtnClicked();
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), root);

    const auto typed = openOffice();
    typeBody(*typed, "草稿");
    typed->backBtnClicked();
    EXPECT_TRUE(driver->findByText("你正在编辑消息,确认退出吗"));
    // Button 0 of the alert stays on the composer; button 1, used further down, leaves it.
    ASSERT_TRUE(answerCommonAlert(0));
    EXPECT_EQ(navigation->topViewController(), typed);

    // The fourth photo makes the strip two rows high.
    const auto withPhoto = openOffice();
    // Measured with no photo attached: the empty strip already has the height of one row, and
    // three photos do not change it.
    const double oneRow = withPhoto->imageContView->frame().height();
    attachFromAlbum(*withPhoto, {photo(40, 40), photo(40, 40), photo(40, 40)});
    EXPECT_DOUBLE_EQ(withPhoto->imageContView->frame().height(), oneRow);
    attachFromAlbum(*withPhoto, {photo(40, 40)});
    const double width = ui::Screen::main().width();
    // Two rows of a quarter of the width less 50, times 0.76, plus 30. A screen 320 wide would
    // give 270 * 0.25 * 0.76 * 2 + 30 = 132.6.
    EXPECT_DOUBLE_EQ(withPhoto->imageContView->frame().height(), (width - 50) * 0.25 * 0.76 * 2 + 30);
    withPhoto->backBtnClicked();
    EXPECT_TRUE(driver->findByText("你正在编辑消息,确认退出吗"));
    ASSERT_TRUE(answerCommonAlert(1));
    driver->runPending();
    EXPECT_EQ(navigation->topViewController(), root);

    const auto withVoice = openOffice();
    // Nothing is typed and no photo is added, so the question can only come from the recording.
    ASSERT_TRUE(recordFor(*withVoice, 2.0));
    withVoice->backBtnClicked();
    EXPECT_TRUE(driver->findByText("你正在编辑消息,确认退出吗"));
}

// One composer goes through four holds in turn, and each check relies on the state the previous
// one left. Durations are rounded up to whole seconds, so 1.2 s is kept as 2.
TEST_F(OfficeComposerTest, RecordingKeepsThirtySecondsDropsShortOnesAndInterruptions) {
    const auto composer = openOffice();
    ASSERT_TRUE(recordFor(*composer, 1.2));
    EXPECT_EQ(composer->m_duration, 2);

    // Too short: deleted with its overlay, and no voice is left attached.
    pressVoice(*composer);
    advance(0.5);
    voiceButton->touchUp(inside());
    ASSERT_TRUE(waitUntil([&] { return driver->find<RoecordTimeTooShortTipView>() != nullptr; }));
    // The two-second recording made before is gone as well: the short hold leaves neither its own
    // voice nor the older one.
    EXPECT_EQ(composer->m_duration, 0);
    EXPECT_FALSE(composer->audioFilePath);
    advance(1.0);
    EXPECT_FALSE(driver->find<RoecordTimeTooShortTipView>());

    // Held for 45 s: stopped and kept at 30.
    pressVoice(*composer);
    advance(45.0);
    // The button is still down here, so the recording was ended by the limit and not by a release.
    // The release comes after the check.
    ASSERT_TRUE(waitUntil([&] { return composer->m_duration > 0; }));
    EXPECT_EQ(composer->m_duration, 30);
    voiceButton->touchUp(inside());
    driver->runPending();
    // Besides testing the deletion, this brings the duration back to 0, without which the last
    // check below would see the 30 left over.
    composer->deleteRecordVoiceBtnActionDelegate(*voiceButton);
    EXPECT_EQ(composer->m_duration, 0);

    // A call interrupts a hold: the stopped recording attaches nothing.
    pressVoice(*composer);
    // Two seconds would be long enough to keep, so the missing voice is due to the interruption
    // and not to a short hold.
    advance(2.0);
    av::AudioSession::shared().beginInterruption();
    ASSERT_TRUE(waitUntil([&] { return !RecorderManager::sharedManager().isRecording(); }));
    // Gives a late finish callback the chance to run, so that a voice attached after the stop
    // would be noticed.
    driver->runPending();
    advance(1.0);
    EXPECT_EQ(composer->m_duration, 0);
    EXPECT_FALSE(composer->audioFilePath);
}

TEST_F(OfficeComposerTest, TheHistoryButtonOpensTheOfficeListAndTemplatesSaveAsOfficeTemplates) {
    gateway.onCommand("getOfficeMessageList", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "1"}, {"data", json::array()}});
    });
    gateway.onCommand("userTemplateSave", [](const ServerCall&) { return ServerReply::encrypted({{"result", "1"}}); });
    const auto composer = openOffice();
    typeBody(*composer, "模板正文");
    ui::Button button;
    composer->saveModelBtnActionDelegate(button);
    const auto title = ui::make<ui::TextView>();
    title->setText("会议 通知");
    // Calls the title prompt's confirmation directly, with no prompt view, so the title comes from
    // the text view passed in.
    composer->sureBtnActionApplyReasonViewDelegate_textViewContent(nullptr, *title);
    ASSERT_TRUE(waitUntil([&] { return gateway.lastCall("userTemplateSave").has_value(); }));
    const auto saved = *gateway.lastCall("userTemplateSave");
    EXPECT_EQ(saved.field("type"), "1");

    // The history comes last because it puts the list on top of the composer. The empty data array
    // registered above lets that list load without rows.
    composer->viewHistoryBtnActionDelegate(button);
    driver->runPending();
    EXPECT_TRUE(std::dynamic_pointer_cast<OfficeMessageListViewController>(navigation->topViewController()));
}

}  // namespace
}  // namespace lumesca::test
