/*
 * Checks the shared label that holds the number of free downloads left: unknown until the server
 * answers, unchanged by a bad answer, and dropped when its account ends. Requests go through
 * showRestTimes to the scripted server, and the result is read back from the label's count and
 * coloured text. The last test adds a fence on the replies and a document row, to show that
 * neither a late answer nor an old count reaches the next account.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DocLibraryFixture.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/ListCell.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/AccountScope.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "support/ReplyFence.h"

namespace lumesca::test {
namespace {

// The characters of the shown text coloured as the count, in order.
std::string countColouredText(const RestTimesLabel& label) {
    // Attributes are indexed by UTF-16 unit, so the UTF-8 text is converted before it is walked.
    // In the sentence with 12 downloads the digits are units 18 and 19, while in UTF-8 they would
    // start at byte 38.
    const auto& text = label.attributedText().value();
    const auto units = Utf16::fromUtf8(text.string());
    std::u16string coloured;
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (text.attributesAt(index).foregroundColor == ui::Color::hex(RestTimesLabel::kCountColor)) {
            coloured += units[index];
        }
    }
    return Utf16::toUtf8(coloured);
}

class RestTimesLabelTest : public DocLibraryFixture {};

TEST_F(RestTimesLabelTest, TheCountIsUnknownUntilTheServerAnswersAndItsDigitsAreColoured) {
    const auto label = RestTimesLabel::label();
    EXPECT_EQ(RestTimesLabel::label(), label) << "one shared label";
    EXPECT_FALSE(label->hasRestTimes());
    EXPECT_FALSE(label->attributedText().has_value());

    // The count comes as a string here and as a number in the other tests; the label has to take
    // both.
    answer("gethasdownloadtimes", {{"status", {{"code", 0}}}, {"resttimes", "12"}});
    bool answered = false;
    // `answered` takes the value of `done`, so the wait below ends only on a success; a reported
    // failure would run into the timeout.
    RestTimesLabel::showRestTimes([&](bool done) { answered = done; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(label->hasRestTimes());
    EXPECT_EQ(label->restTimes(), 12);
    EXPECT_EQ(label->attributedText()->string(),
              "尊贵的Lumesca用户,您当前享有12次文档免费下载权益,下载券为0的文档不计入下载次数");
    EXPECT_EQ(countColouredText(*label), "12");

    const auto call = calls("gethasdownloadtimes").at(0);
    EXPECT_EQ(call.token(), "token-2001");
    EXPECT_TRUE(call.field("token").has_value());

    label->setRestTimes(0);
    EXPECT_TRUE(label->hasRestTimes()) << "a real 0 is a known count";
    // The sentence has a second 0 further on, in "下载券为0的文档". Getting "0" and not "00" shows that
    // the colour goes by position and not by matching digits.
    EXPECT_EQ(countColouredText(*label), "0");
}

TEST_F(RestTimesLabelTest, ARefusedOrBrokenAnswerLeavesTheCountAsItWas) {
    const auto label = RestTimesLabel::label();
    label->setRestTimes(5);
    const std::pair<const char*, ServerReply> replies[] = {
        {"refused", ServerReply::plain({{"status", {{"code", 7}}}, {"ret", 1}, {"resttimes", 0}})},
        {"not JSON", ServerReply::rawText("<html>502</html>", "text/html")},
        {"HTTP error", ServerReply::httpError(500)},
    };
    for (const auto& [name, reply] : replies) {
        answerWith("gethasdownloadtimes", [reply = reply](const ServerCall&) { return reply; });
        // The optional keeps "not called yet" apart from "called with false", which is the
        // expected result here.
        std::optional<bool> answered;
        RestTimesLabel::showRestTimes([&](bool done) { answered = done; });
        ASSERT_TRUE(waitUntil([&] { return answered.has_value(); })) << name;
        EXPECT_FALSE(*answered) << name;
        EXPECT_EQ(label->restTimes(), 5) << name;
    }
}

// A parent with 5 free downloads hands the phone to another parent: the count is not theirs, so nothing is
// shown, a ticketed document asks the server instead of offering to spend a download, and the first
// parent's answer landing late changes nothing.
TEST_F(RestTimesLabelTest, TheCountOfTheAccountThatLeftIsNeitherShownNorUsed) {
    ReplyFence replies;
    HttpRequestManager::useTransportForTesting(replies.transport());
    const auto label = RestTimesLabel::label();
    answer("gethasdownloadtimes", {{"status", {{"code", 0}}}, {"resttimes", 5}});
    RestTimesLabel::showRestTimes();
    ASSERT_TRUE(replies.waitForEveryReply());
    ASSERT_EQ(label->restTimes(), 5);

    auto late = std::make_shared<ReplyGate>();
    answerWith("gethasdownloadtimes", [late](const ServerCall&) {
        auto reply = ServerReply::plain({{"status", {{"code", 0}}}, {"resttimes", 5}});
        reply.gate = late;
        return reply;
    });
    RestTimesLabel::showRestTimes();
    // The second request must have reached the server before the account ends; otherwise it would
    // not be an earlier account's answer still on its way.
    ASSERT_TRUE(waitUntil([&] { return calls("gethasdownloadtimes").size() == 2; }));
    AccountScope::end();
    // The next parent signs in only after the scope has ended, so what is written here is not
    // swept away with the old account's data.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "2002"}, {"token", "token-2002"}, {"userType", "3"}}));
    GlobalData::saveToDisk_forKey("token-2002", GlobalData::kTokenKey);
    EXPECT_FALSE(label->hasRestTimes());
    EXPECT_EQ(label->text(), "") << "no count is shown until the account's own answer";
    late->open();
    // Waits until the late answer has been delivered. Without this the checks below could pass
    // just because it had not arrived yet.
    ASSERT_TRUE(replies.waitForEveryReply());
    EXPECT_FALSE(label->hasRestTimes()) << "the earlier account's late answer is not the next one's count";
    EXPECT_EQ(label->text(), "");

    // The new account has 0 downloads left where the old one had 5. For ticket "2" a leftover 5
    // would bring up the offer to download, so the refusal below shows that the new count was
    // used.
    answer("gethasdownloadtimes", {{"status", {{"code", 0}}}, {"resttimes", 0}});
    auto document = std::make_shared<DocModel>();
    document->doc_id = "d-9";
    document->title = "函数练习";
    document->type = "pdf";
    document->doc_ticket = "2";
    document->size = "100";
    const auto row = ui::make<ListCell>("listId_d-9");
    row->setModel(document);
    row->startButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(takeAlert(), "none") << "nothing is offered before the account's own count is known";
    ASSERT_TRUE(replies.waitForEveryReply());
    // The row's own question to the server must carry the new account's token, or the 0 would be
    // the count of someone else.
    EXPECT_EQ(calls("gethasdownloadtimes").back().token(), "token-2002");
    EXPECT_EQ(takeAlert(), "温馨提示/尊贵的Lumesca用户，您的免费下载次数权益已用完，无法下载该文档");
    EXPECT_EQ(label->restTimes(), 0);
}

}  // namespace
}  // namespace lumesca::test
