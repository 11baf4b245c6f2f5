/*
 * Drives two teacher screens through the UI against a local server: the detail page of a sent
 * message and the list showing how delivery went for each recipient. Both fixtures log a teacher
 * in, and their open() helpers set the server's answer before building the page, then wait until
 * the reply has reached it, so a test starts from a loaded screen. Detail tests share one JSON
 * body, which they can copy and alter, and a voice note that stays empty unless makeVoiceNote()
 * runs before open(). The reload tests hold back one reply to fix the order in which answers
 * arrive.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "MessageDetailFixture.h"
#include "foundation/LocalImageHelper.h"
#include "homeschool/CommentDetailTableViewCell.h"
#include "homeschool/HomeworkTableViewCell.h"
#include "homeschool/SendDetailViewController.h"
#include "homeschool/SendMsgStatusCell.h"
#include "homeschool/SendStatusCell.h"
#include "homeschool/SendStatusViewController.h"
#include "media/PlayAudioButton.h"
#include "platform/av/AudioOutput.h"
#include "platform/av/SpeechLikeSignal.h"
#include "platform/net/NetworkActivity.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "screens/DetailImageViewController.h"
#include "support/ChildExitReport.h"
#include "support/ChildProcess.h"
#include "support/LookCheck.h"
#include "support/ReplyFence.h"
#include "support/ScratchDirectory.h"
#include "support/TextInk.h"
#include "support/UiDriver.h"
#include "support/WavWriter.h"
#include "widgets/SpeCommonTableView.h"

namespace lumesca::test {
namespace {

using nlohmann::json;

// The recording is made from this count and the playback check is derived from it, so changing it
// moves both together.
constexpr std::size_t kSendDetailVoiceSamples = 8000;  // one second at 8 kHz

// A delivery state or count is written in a green that a person can read on the rows' white.
bool sendDetailReadableGreen(const ui::Color& colour) {
    // Both tests are needed: the comparisons are strict, so black or a grey, with equal
    // components, is refused however well it reads, and a green too faint for white is refused by
    // textReadsOn.
    return colour.greenComponent() > colour.redComponent() &&
           colour.greenComponent() > colour.blueComponent() && textReadsOn(colour, ui::Color::white());
}

// A sent notice with three recipients, five photos and a voice note speexenc made, served on loopback.
class SendDetailTest : public MessageDetailFixture {
  protected:
    // The voice handler captures the shared string and reads it at each request, so a note made
    // after SetUp but before open() is the one served. A test that skips makeVoiceNote() serves an
    // empty body.
    void SetUp() override {
        MessageDetailFixture::SetUp();
        logInTeacher();
        LocalImageHelper::createUploadFileInDocument();
        // The server's thread may still answer while the fixture goes: it holds the note itself.
        servers.downloads.onPath("/voice.spx", [note = voiceNote](const ServerCall&) {
            return ServerReply::rawText(*note, "audio/ogg");
        });
        // Counts come both as text ("28") and as numbers (30, 2), and the page has to show the two
        // kinds alike. Three names in recvName are what brings out the shortened recipients line.
        data = {{"recvName", "一班;二班;三班"},
                {"sendTime", "2016-05-03 08:30:00"},
                {"sendName", "王芳"},
                {"msgContent", "明天春游"},
                {"totalNum", 30},
                {"successNum", "28"},
                {"failNum", 2},
                {"msgAttachment", attachments(5, servers.downloads.url("/voice.spx"))}};
    }

    // Waits for the parsed detail, so it suits only replies that carry one; a test of a refused
    // load has to build the page itself. Passing "1" for isCancel opens the page as a timed send
    // that can still be cancelled. The checks here are EXPECTs because an ASSERT cannot be used in
    // a function that returns a value.
    std::shared_ptr<SendDetailViewController> open(const std::string& isCancel = "0") {
        answer("getMessageNewDetail", success(data));
        auto page = ui::make<SendDetailViewController>();
        page->initWithMessage_Type_Cancel("88", "2", isCancel);
        showScreen(page);
        EXPECT_TRUE(waitUntil([&] { return page->messageDetailHomeAndSchoolDto != nullptr; }));
        return page;
    }

    // Writes a WAV, runs the encoder on it as a child process and loads the result into the string
    // the server's handler shares. Call it before open(), which starts the fetch of the voice. A
    // failed ASSERT leaves this helper but does not by itself stop the test that called it.
    void makeVoiceNote() {
        const auto wav = scratch / "speech.wav";
        const auto note = scratch / "speech.spx";
        ASSERT_TRUE(writeWavFile(wav, {}, av::speechLikeSignal(kSendDetailVoiceSamples)));
        const auto encoder = ChildProcess::start(LUMESCA_SPEEXENC, {wav.string(), note.string()});
        ASSERT_NE(encoder, nullptr);
        // The exit code is checked before the file is read, so a failed or hanging encoder is
        // reported as such and not as an empty note.
        ASSERT_EQ(encoder->wait(60.0), 0) << childExitReport(*encoder);
        std::ifstream in(note, std::ios::binary);
        voiceNote->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(voiceNote->empty());
    }

    // Shows the page twice more with its first reload's reply held back, lets the second show its totals,
    // then lets the first reply go: that reply must end, and must not bring back its older totals.
    std::shared_ptr<SendDetailViewController> holdAReloadBehindALaterOne() {
        ReplyFence replies;
        const auto page = open();
        // The gate and the counter are shared pointers because the handler below copies its
        // captures: the copy in the handler and the one used here must be the same object.
        auto held = std::make_shared<ReplyGate>();
        json older = data;
        older["successNum"] = "20";
        json newer = data;
        newer["successNum"] = "29";
        auto answered = std::make_shared<std::atomic<int>>(0);
        // Replaces the handler that open() installed, so the count starts at the first reload:
        // call 1 gets 20 behind the gate, later calls get 29 at once. The counter is atomic
        // because replies are made on the server's thread.
        gateway.onCommand("getMessageNewDetail", [=](const ServerCall&) {
            ServerReply reply = ServerReply::encrypted(success(++*answered == 1 ? older : newer));
            if (*answered == 1) {
                reply.gate = held;
            }
            return reply;
        });
        // The first load by open() already counts as one call, so waiting for two means that this
        // reload has reached the server. Showing the page again before that could hand the held
        // reply to the wrong reload.
        showRootAgain();
        EXPECT_TRUE(waitForCalls("getMessageNewDetail", 2));
        showRootAgain();
        // Seeing 29 proves that the newer reply was applied while the older one was still held.
        // Opening the gate earlier would leave the order of the two to chance.
        EXPECT_TRUE(waitUntil([&] { return page->iSend == 29; }));
        held->open();
        // Waits for the released reply to finish. Without this, a caller could read 29 before the
        // older reply had any chance to overwrite it, and the test would prove nothing.
        EXPECT_TRUE(replies.waitForEveryReply());
        return page;
    }

    ScratchDirectory scratch{"lumesca-send-detail"};
    std::shared_ptr<std::string> voiceNote = std::make_shared<std::string>();
    json data;
};

// Walks the whole page in one go: the request it sends, the recipients line, row heights, totals,
// photo pager and voice. The note has to exist before open(), since the voice row fetches it on
// its own.
TEST_F(SendDetailTest, ShowsRecipientsTotalsPhotosAndPlaysItsVoiceToTheEnd) {
    makeVoiceNote();
    const auto page = open();
    const auto request = callsOf("getMessageNewDetail").at(0);
    EXPECT_EQ(request.field("id"), "88");
    EXPECT_EQ(request.field("type"), "2");
    EXPECT_EQ(request.field("smsMessageType"), "2");
    EXPECT_EQ(page->title(), "通知详情");

    // Three names are cut to the first two plus the full count, so 3 here is the number of
    // recipients and not of those left out.
    EXPECT_EQ(page->strReceiver, "收件人: 一班;二班等3人");
    auto& table = *page->tableView();
    const double width = ui::Screen::main().width();
    // Five photos at four to a line need two lines. On a screen 320 wide a photo is (320 - 80) / 4
    // = 60 wide and 0.75 * 60 = 45 high, so the row is 2 * 45 + 30 = 120.
    EXPECT_DOUBLE_EQ(*page->heightForRow(table, {0, 3}), 2 * (0.75 * (width - 80) / 4) + 30);
    EXPECT_DOUBLE_EQ(*page->heightForRow(table, {0, 4}), 44);

    const auto totals = std::dynamic_pointer_cast<SendStatusCell>(cellOf(*page, 1, 0));
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->labTotal->text(), "提交30人");
    ASSERT_TRUE(totals->labSend->attributedText());
    EXPECT_EQ(totals->labSend->attributedText()->string(), "成功28人");
    const auto deliveredColour = totals->labSend->attributedText()->attributesAt(2).foregroundColor;
    ASSERT_TRUE(deliveredColour);
    EXPECT_TRUE(sendDetailReadableGreen(*deliveredColour)) << deliveredColour->hexText();
    EXPECT_EQ(totals->labFail->attributedText()->string(), "失败2人");
    EXPECT_EQ(totals->labFail->attributedText()->attributesAt(2).foregroundColor, ui::Color::red());

    // The second photo opens the pager there, over every photo.
    const auto photos = std::dynamic_pointer_cast<CommentDetailTableViewCell>(cellOf(*page, 0, 3));
    ASSERT_TRUE(photos);
    ASSERT_EQ(photos->photoButtons().size(), 5u);
    // Button index 1 is the second photo, and the pager counts from zero as well, so the same 1 is
    // expected there. The file names do too, which makes photo4.jpg the fifth and last.
    ASSERT_TRUE(driver->tap(photos->photoButtons()[1]));
    const auto pager = std::dynamic_pointer_cast<DetailImageViewController>(navigation->presentedViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->imageIndexNumber(), 1);
    ASSERT_EQ(pager->imagesArr().size(), 5u);
    EXPECT_EQ(pager->imagesArr()[4], servers.downloads.url("/photo4.jpg"));
    // Closes the pager without animation so that the steps below act on the detail page again.
    navigation->dismissViewController(false);

    // The voice downloads, then plays every sample speexenc coded.
    const auto voice = std::dynamic_pointer_cast<HomeworkTableViewCell>(cellOf(*page, 0, 4));
    ASSERT_TRUE(voice && voice->playAudioBtn);
    // The button's path stays empty until the download is in, so pressing it earlier would find
    // nothing to play.
    ASSERT_TRUE(waitUntil([&] { return !voice->playAudioBtn->path().empty(); })) << "the row fetches its voice";
    voice->playAudioBtn->selfClicked();
    // The animation stands for playback: first it has to start, then stop. Waiting only for it to
    // be still would succeed at once, before any sound had been played.
    ASSERT_TRUE(waitUntil([&] { return voice->playAudioBtn->isAnimating(); }));
    ASSERT_TRUE(passUntil([&] { return !voice->playAudioBtn->isAnimating(); }));
    // Two bytes a sample make 8000 * 2 = 16000 bytes. The check is a lower bound because Speex
    // codes whole frames, so decoded sound may run past the last recorded sample.
    EXPECT_GE(av::AudioOutput::shared().bytesPlayed().size(), kSendDetailVoiceSamples * 2);
}

// The page loads again each time it shows: a load answered after a later one has shown newer totals does
// not bring back the older ones.
TEST_F(SendDetailTest, ALoadAnsweredAfterALaterOneLeavesTheNewerTotals) {
    // A whole voice, fetched once and kept: what is waited for is the loads alone.
    makeVoiceNote();
    const auto page = holdAReloadBehindALaterOne();
    EXPECT_EQ(page->iSend, 29);
    // The drawn row is checked besides the number, since a correct iSend alone does not show what
    // the cell displays.
    const auto totals = std::dynamic_pointer_cast<SendStatusCell>(cellOf(*page, 1, 0));
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->labSend->attributedText()->string(), "成功29人");
}

// An empty voice is not kept, so each load of the page fetches it again: a load held back while such a
// fetch starts beside it still ends once it is let go.
TEST_F(SendDetailTest, ALoadHeldWhileAnEmptyVoiceIsFetchedAgainStillEnds) {
    // makeVoiceNote() is left out on purpose, which is what makes the served voice empty. The
    // claim that the held load ends is checked inside the helper, by its wait for every reply.
    const auto page = holdAReloadBehindALaterOne();
    EXPECT_EQ(page->iSend, 29);
}

TEST_F(SendDetailTest, SharesWithTheLinkAndHidesSharingWhileATimedSendIsPending) {
    answer("isHaveAttachment", {{"result", "1"}, {"attachment", 1}, {"url", "http://pages.test/88"}});
    const auto page = open();
    ASSERT_TRUE(driver->tapText("分享"));
    // The link is part of the shared text, so the reply that brings it must be in before WeChat is
    // chosen.
    ASSERT_TRUE(waitUntil([&] { return !page->shareSheet()->dataDict().is_null(); }));
    // The month asked about is the year and month of the send time without the dash: "2016-05-03
    // 08:30:00" gives "201605".
    EXPECT_EQ(callsOf("isHaveAttachment").at(0).field("time"), "201605");
    ASSERT_TRUE(driver->tap(driver->findByTag(MessageShareSheet::kWeChatTag)));
    const auto& sent = sdk::WeChatApi::shared().sentRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The text is built from sender, send time, message and link, in that order, so this one
    // string checks that each of the four was filled in.
    EXPECT_EQ(sent.back().text, "来自王芳老师(2016-05-03 08:30:00):明天春游 链接:http://pages.test/88");

    const auto pending = open("1");
    EXPECT_TRUE(driver->findByText("分享") == nullptr) << "no sharing while the timed send can be cancelled";
}

TEST_F(SendDetailTest, SharingWithoutADetailGoesOutShortWithoutAskingForALink) {
    // A refused load leaves the page without a detail, so open() would wait in vain; the tip with
    // the server's message is the sign that the reply was handled.
    answer("getMessageNewDetail", {{"result", "0"}, {"msg", "消息不存在"}});
    auto page = ui::make<SendDetailViewController>();
    page->initWithMessage_Type_Cancel("88", "2", "0");
    showScreen(page);
    ASSERT_TRUE(waitUntil([&] { return tips(*page) == std::vector<std::string>{"消息不存在"}; }));
    driver->advance(3);  // the tip goes
    ASSERT_TRUE(driver->tapText("分享"));
    ASSERT_TRUE(driver->tap(driver->findByTag(MessageShareSheet::kWeChatTag)));
    // The name 王老师 already ends in the title that the text adds after every sender, hence 老师
    // twice. The brackets and the end stay empty because there is no send time and no message.
    EXPECT_EQ(sdk::WeChatApi::shared().sentRequests().back().text, "来自王老师老师():")
        << "the logged-in teacher's name stands in for the sender";
    EXPECT_TRUE(callsOf("isHaveAttachment").empty()) << "no month to ask about";
    // No space follows the colon, which is how receiverLine() writes a missing list as opposed to
    // an empty one.
    EXPECT_EQ(page->strReceiver, "收件人:");
}

// Only the recipients and the send time are pale; the message itself reads in the label's own black.
TEST_F(SendDetailTest, TheMessageReadsDarkUnderItsPaleRecipientsAndTime) {
    const auto page = open();
    const ui::Color pale = ui::Color::rgb(208, 208, 208);
    const std::tuple<int, std::string, ui::Color> rows[] = {{0, "收件人: 一班;二班等3人", pale},
                                                            {1, "发送时间: 2016-05-03 08:30:00", pale},
                                                            {2, "明天春游", ui::Color::black()}};
    // Each label is found by its exact text among the direct children of the cell's content view,
    // so a label nested deeper would not be found. Colours are compared as hex text, which makes a
    // mismatch readable in the report.
    for (const auto& [row, text, colour] : rows) {
        const auto cell = cellOf(*page, 0, row);
        ASSERT_TRUE(cell) << row;
        std::shared_ptr<ui::Label> shown;
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text) {
                shown = label;
            }
        }
        ASSERT_TRUE(shown) << row << dumpViewTree(*cell);
        EXPECT_EQ(shown->textColor().hexText(), colour.hexText()) << text;
    }
}

// A null list and an empty one differ by the space after the colon. Two names are still written in
// full; shortening begins beyond that, as the three recipients on the detail page show.
TEST_F(SendDetailTest, RecipientsLineHasFourForms) {
    const std::string one = "一班";
    const std::string two = "一班;二班";
    const std::string empty;
    EXPECT_EQ(SendDetailViewController::receiverLine(nullptr), "收件人:");
    EXPECT_EQ(SendDetailViewController::receiverLine(&empty), "收件人: ");
    EXPECT_EQ(SendDetailViewController::receiverLine(&one), "收件人: 一班");
    EXPECT_EQ(SendDetailViewController::receiverLine(&two), "收件人: 一班;二班");
}

// ---- The delivery list ----

class SendStatusTest : public MessageDetailFixture {
  protected:
    void SetUp() override {
        MessageDetailFixture::SetUp();
        logInTeacher();
    }
    // The row count is taken before the rows are moved into the reply, and it includes the header:
    // three recipients make 4 rows. Waiting for that number tells that the table has taken the
    // reply in.
    std::shared_ptr<SendStatusViewController> open(json rows) {
        const int shownRows = static_cast<int>(rows.size()) + 1;
        answer("getMessageStutasList", success(std::move(rows)));
        auto page = ui::make<SendStatusViewController>();
        page->initWithMessage("88");
        showScreen(page);
        EXPECT_TRUE(waitForCalls("getMessageStutasList", 1));
        EXPECT_TRUE(waitUntil([&] { return page->tableView()->numberOfRows(0) == shownRows; }));
        return page;
    }
    // The state is passed as JSON, not as an integer, so that a test can send it as a number or as
    // text. The key "stutas" is spelt as the reply carries it.
    static json recipient(const std::string& id, const std::string& name, json state, bool read = false) {
        return {{"userId", id}, {"userName", name}, {"stutas", std::move(state)}, {"flag", read}};
    }
    // Row 0 is the header and is the same kind of cell, so recipients start at row 1.
    std::shared_ptr<SendMsgStatusCell> rowAt(SendStatusViewController& page, int row) {
        return std::dynamic_pointer_cast<SendMsgStatusCell>(cellOf(page, 0, row));
    }
};

// State 1 is delivered, 0 is still sending, and 2, the text "2" and -1 all count as failed. The
// server order 甲, 乙, 丙, 丁, 戊 therefore becomes 乙, 丁, 戊, then 丙, then 甲, with order kept inside
// each group.
TEST_F(SendStatusTest, FailedComeFirstThenSendingThenDeliveredEachInServerOrder) {
    const auto page = open(json::array({recipient("1", "甲", 1, true), recipient("2", "乙", 2), recipient("3", "丙", 0),
                                        recipient("4", "丁", "2"), recipient("5", "戊", -1)}));
    struct Shown {
        std::string name;
        std::string state;
        bool resend;
    };
    const std::vector<Shown> expected{
        {"乙", "失败", true}, {"丁", "失败", true}, {"戊", "失败", true}, {"丙", "发送中", false}, {"甲", "成功", false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto row = rowAt(*page, static_cast<int>(i) + 1);
        ASSERT_TRUE(row) << i << driver->dump();
        // Numbers follow the shown position, not the server's: 乙 came second but is numbered 1.
        EXPECT_EQ(row->labIndex->text(), std::to_string(i + 1));
        EXPECT_EQ(row->labSender->text(), expected[i].name);
        EXPECT_EQ(row->labSendStatu->text(), expected[i].state);
        // The same green is expected for failed rows too; what sets them apart is their wording
        // and the visible resend button.
        EXPECT_TRUE(sendDetailReadableGreen(row->labSendStatu->textColor()))
            << expected[i].state << " in " << row->labSendStatu->textColor().hexText();
        EXPECT_EQ(!row->btnResend->isHidden(), expected[i].resend) << expected[i].name;
        EXPECT_EQ(!row->sep3add->isHidden(), i + 1 == expected.size()) << "only the last row closes the list";
    }
    // The read flag has to move with its recipient when the list is sorted: 甲, sent first and
    // read, ends up in row 5.
    EXPECT_EQ(rowAt(*page, 5)->labReadStatu->text(), "已读");
    EXPECT_EQ(rowAt(*page, 1)->labReadStatu->text(), "未读");
    EXPECT_EQ(rowAt(*page, 0)->labSender->text(), "姓名");
}

TEST_F(SendStatusTest, TheHeaderRowAndEveryRecipientShowAtOnceAboveTheNotes) {
    const auto page =
        open(json::array({recipient("1", "甲", 1), recipient("2", "乙", 2), recipient("3", "丙", 0)}));
    const auto& table = page->tableView();
    // Forces a layout before looking, so this test judges the settled table.
    table->layoutIfNeeded();
    std::vector<std::string> names;
    for (int row = 0; row < 4; ++row) {
        const auto cell = std::dynamic_pointer_cast<SendMsgStatusCell>(table->cellForRow({0, row}));
        ASSERT_TRUE(cell) << row << driver->dump();
        EXPECT_EQ(cell->superview(), table) << row;
        EXPECT_NEAR(cell->frame().minY(), table->rectForRow({0, row}).minY(), 1e-6) << row;
        EXPECT_EQ(cell->frame().height(), table->rectForRow({0, row}).height()) << row;
        names.push_back(cell->labSender->text());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"姓名", "乙", "丙", "甲"}));
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_GE(table->tableFooterView()->frame().minY(), table->rectForRow({0, 3}).maxY())
        << "the notes follow the last recipient";
}

// The list as the reply leaves it, before anything scrolls or lays it out again: the notes footer is set
// while the table shows its rows, and the header row and every recipient still stand in place, readable.
TEST_F(SendStatusTest, TheReplyShowsTheHeaderRowAndEveryRecipientWithoutAnotherLayout) {
    const std::vector<std::string> names{"甲", "乙", "丙", "丁", "戊", "己"};
    // Two lengths are tried, each on a page of its own, so that placement does not rest on one
    // lucky table height.
    for (const std::size_t count : {std::size_t{3}, std::size_t{6}}) {
        SCOPED_TRACE(testing::Message() << count << " recipients");
        json rows = json::array();
        // All are delivered, so sorting leaves them in server order and the expected names can be
        // read straight from the list above.
        for (std::size_t i = 0; i < count; ++i) {
            rows.push_back(recipient(std::to_string(i + 1), names[i], 1));
        }
        const auto page = open(std::move(rows));
        const auto& table = page->tableView();
        std::vector<ui::IndexPath> expected;
        // The bound is inclusive because of the header: three recipients expect rows 0 to 3.
        for (int row = 0; row <= static_cast<int>(count); ++row) {
            expected.push_back({0, row});
        }
        EXPECT_EQ(table->indexPathsForVisibleRows(), expected) << driver->dump();
        ASSERT_TRUE(table->tableFooterView());
        std::vector<std::string> shown;
        for (const auto& path : expected) {
            const auto cell = std::dynamic_pointer_cast<SendMsgStatusCell>(table->cellForRow(path));
            ASSERT_TRUE(cell) << path.row;
            EXPECT_EQ(cell->superview(), table) << path.row;
            EXPECT_NEAR(cell->frame().minY(), table->rectForRow(path).minY(), 1e-6) << path.row;
            EXPECT_EQ(cell->frame().height(), table->rectForRow(path).height()) << path.row;
            shown.push_back(cell->labSender->text());
        }
        std::vector<std::string> expectedNames{"姓名"};
        expectedNames.insert(expectedNames.end(), names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(shown, expectedNames);
        const auto header = std::dynamic_pointer_cast<SendMsgStatusCell>(table->cellForRow({0, 0}));
        ASSERT_TRUE(header);
        std::vector<std::string> headerTexts;
        for (const auto& label : {header->labIndex, header->labSender, header->labSendStatu, header->labReadStatu}) {
            headerTexts.push_back(label->text());
            EXPECT_TRUE(test::unreadableCharacters(*label, *driver->window()).empty()) << label->text();
        }
        EXPECT_EQ(headerTexts, (std::vector<std::string>{"序号", "姓名", "短信", "客户端"}));
        EXPECT_GE(table->tableFooterView()->frame().minY(), table->rectForRow(expected.back()).maxY())
            << "the notes follow the last recipient";
    }
}

// The server answers a resend it took without a code, which says nothing; only a code saying refused is told.
TEST_F(SendStatusTest, ResendSendsTheMessageAndRecipientAndReportsOnlyARefusal) {
    gateway.onCommand("resendmessage", [](const ServerCall&) {
        return ServerReply::encrypted({{"msg", "已重发"}});
    });
    // State 2 makes the row a failed one, which is what gives it a resend button to tap.
    const auto page = open(json::array({recipient("u7", "乙", 2)}));
    ASSERT_TRUE(driver->tap(rowAt(*page, 1)->btnResend));
    ASSERT_TRUE(waitForCalls("resendmessage", 1));
    const auto call = callsOf("resendmessage").at(0);
    EXPECT_EQ(call.field("msgid"), "88");
    EXPECT_EQ(call.field("userid"), "u7");

    gateway.onCommand("resendmessage", [](const ServerCall&) {
        return ServerReply::encrypted({{"result", "0"}, {"msg", "重发次数已满"}});
    });
    ASSERT_TRUE(driver->tap(rowAt(*page, 1)->btnResend));
    EXPECT_TRUE(waitUntil([&] { return tips(*page) == std::vector<std::string>{"重发次数已满"}; }));
    // Lets all traffic and queued UI work finish before the last look, so a late tip from the
    // first resend would still be caught.
    ASSERT_TRUE(waitUntil([] { return !net::NetworkActivity::shared().isActive(); }));
    driver->runPending();
    EXPECT_EQ(tips(*page), std::vector<std::string>{"重发次数已满"}) << "the resend taken says nothing";
}

// With no recipients, open() waits for 0 + 1 = 1 row. The notes footer that the longer lists carry
// has to be absent here.
TEST_F(SendStatusTest, AnEmptyListShowsTheHeaderRowAlone) {
    const auto page = open(json::array());
    EXPECT_EQ(page->tableView()->numberOfRows(0), 1);
    EXPECT_EQ(page->tableView()->tableFooterView(), nullptr) << "no notes without recipients";
}

}  // namespace
}  // namespace lumesca::test
