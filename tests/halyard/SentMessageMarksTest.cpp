/*
 * Checks how SentMessageMarks judges a message from the fates of its published copies. The tests
 * register messages with published(), report how copies ended through copyEnded(), and compare the
 * verdicts with what isAcknowledged() and unacknowledged() say afterwards. No session or broker
 * takes part: message ids and results are supplied by hand, so the order of the calls is the whole
 * scenario.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halyard/SentMessageMarks.h"
#include "halyard/VYMessageFile.h"
#include "halyard/VYMessageText.h"
#include "halyard/VYMessageVoice.h"

namespace {

using halyard::SentMessageMarks;
using Verdict = SentMessageMarks::Verdict;

// One copy's result, and whether another copy of the message was still out then.
struct CopyResult {
    bool acknowledged = false;
    // Decides what a loss means: with another copy out the verdict is Unchanged, without one it is
    // Failed, unless the message was acknowledged before.
    bool anotherCopyOut = false;
};

// Each row plays its results in order against a fresh SentMessageMarks. In the seventh row the
// first loss gives Failed, the late acknowledgement gives Sent, and the last loss gives Unchanged,
// because an acknowledgement is not taken back by a copy that is lost later.
TEST(SentMessageMarksTest, AMessageIsSentOnceAnyCopyIsAcknowledgedAndFailedOnlyWhileNoneIs) {
    const struct {
        const char* name;
        std::vector<CopyResult> results;
        std::vector<Verdict> verdicts;
        bool endsSent;
    } cases[] = {
        {"acknowledged", {{true}}, {Verdict::Sent}, true},
        {"lost", {{false}}, {Verdict::Failed}, false},
        {"late acknowledgement after the loss", {{false}, {true}}, {Verdict::Failed, Verdict::Sent}, true},
        {"lost while another copy is out", {{false, true}, {true}}, {Verdict::Unchanged, Verdict::Sent}, true},
        {"both copies lost", {{false, true}, {false}}, {Verdict::Unchanged, Verdict::Failed}, false},
        {"a later copy lost after the acknowledgement", {{true, true}, {false}}, {Verdict::Sent, Verdict::Unchanged}, true},
        {"failed, sent late, then the copy sent again lost",
         {{false}, {true, true}, {false}},
         {Verdict::Failed, Verdict::Sent, Verdict::Unchanged},
         true},
        {"two acknowledgements", {{true, true}, {true}}, {Verdict::Sent, Verdict::Sent}, true},
    };
    for (const auto& [name, results, verdicts, endsSent] : cases) {
        SCOPED_TRACE(name);
        SentMessageMarks marks;
        auto text = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, "2002", "好");
        // Published once even in rows with two copies; the second copy exists only as the
        // anotherCopyOut flag handed to copyEnded().
        marks.published(text, 1);
        std::vector<Verdict> seen;
        for (const auto& result : results) {
            seen.push_back(marks.copyEnded(text->msgID, result.acknowledged, result.anotherCopyOut));
        }
        EXPECT_EQ(seen, verdicts);
        EXPECT_EQ(marks.isAcknowledged(text->msgID), endsSent);
        // A message is either acknowledged or still owed, so the list must be empty exactly in the
        // rows that end as sent.
        EXPECT_EQ(marks.unacknowledged().empty(), endsSent) << "published again while no copy was acknowledged";
    }
}

TEST(SentMessageMarksTest, MessagesOfEveryKindNoCopyOfWhichWasAcknowledgedWaitToBePublishedAgain) {
    SentMessageMarks marks;
    auto lost = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, "2002", "lost");
    auto taken = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, "2002", "taken");
    auto stopped = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, "2002", "stopped");
    auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(0, "2002", "upload/1.opus", 3);
    auto picture = halyard::VYMessageFileImage::init();
    auto file = halyard::VYMessageFileNormal::init();
    auto sentPicture = halyard::VYMessageFileImage::init();
    for (const auto& message :
         std::vector<halyard::VYMessagePtr>{lost, taken, stopped, voice, picture, file, sentPicture}) {
        marks.published(message, 1);
        // Only taken and sentPicture end acknowledged; the other five end lost with no copy left
        // out. Each copy ends before the next message is published, so all can use message id 1.
        marks.copyEnded(message->msgID, message == taken || message == sentPicture, false);
    }
    // A cancelled message leaves the owed list although its copy was lost; the rest keep the order
    // in which they were published.
    marks.cancelled(stopped->msgID);
    EXPECT_EQ(marks.unacknowledged(), (std::vector<halyard::VYMessagePtr>{lost, voice, picture, file}));

    marks.published(taken, 2);  // a copy of a sent text sent again by hand
    marks.published(sentPicture, 3);
    // The new copies have no result yet, and publishing them does not make an acknowledged message
    // owed again.
    EXPECT_EQ(marks.unacknowledged(), (std::vector<halyard::VYMessagePtr>{lost, voice, picture, file}));

    // Clears only what is owed; the acknowledged marks checked below must outlive it.
    marks.forgetUnacknowledged();
    EXPECT_TRUE(marks.unacknowledged().empty()) << "an ended account's messages never go out again";
    EXPECT_TRUE(marks.isAcknowledged(taken->msgID));
    EXPECT_TRUE(marks.isAcknowledged(sentPicture->msgID));
}

// A deleted message is never published again, and no copy's end, however late, marks it.
TEST(SentMessageMarksTest, ADeletedMessageIsForgottenWithEveryCopyTheSessionMayStillCarry) {
    for (const bool acknowledgedLate : {false, true}) {
        SCOPED_TRACE(acknowledgedLate ? "a late acknowledgement" : "a copy lost");
        SentMessageMarks marks;
        auto voice = halyard::VYMessageVoice::initWithChatType_ToId_filename_duration(1, "1034301", "upload/2.opus", 2);
        auto kept = halyard::VYMessageText::initWithChatType_ToId_MessageText(1, "1034301", "留下");
        marks.published(voice, 7);
        marks.published(kept, 8);
        EXPECT_EQ(marks.copyEnded(voice->msgID, false, false), Verdict::Failed);
        marks.published(voice, 9);  // sent again when the session came back

        // Id 7 is returned although that copy was already reported lost, since its acknowledgement
        // could still arrive.
        EXPECT_EQ(marks.deleted(voice->msgID), (std::set<std::int32_t>{7, 9})) << "both copies go back";
        EXPECT_TRUE(marks.isDeleted(voice->msgID));
        EXPECT_EQ(marks.copyEnded(voice->msgID, acknowledgedLate, false), Verdict::Forgotten);
        // Publishing after the deletion must leave no trace: the message does not become owed, and
        // id 10 is absent from the second deleted() call below, which returns an empty set.
        marks.published(voice, 10);
        EXPECT_EQ(marks.unacknowledged(), (std::vector<halyard::VYMessagePtr>{kept})) << "the other stays owed";
        EXPECT_FALSE(marks.isAcknowledged(voice->msgID));
        EXPECT_TRUE(marks.deleted(voice->msgID).empty());
    }
}

}  // namespace
