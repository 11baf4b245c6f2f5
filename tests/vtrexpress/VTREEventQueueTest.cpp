/*
 * Checks the event queue from both of its ends: what the collector receives in each batch and what
 * stays in the queue file. A test first scripts the collector's answers, then records events,
 * waits for the uploads, and compares. Holding an answer back keeps an upload in flight, which
 * lets a test look at the file in between. The rule under test is that an event stays in the file
 * until an upload carrying it gets an answer that counts as a receipt, and that uploads leave out
 * events already in flight.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "CollectorFixture.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "support/ScratchDirectory.h"
#include "vtrexpress/VTREEventQueue.h"

namespace vtre {
namespace {

using lumesca::test::CollectorReply;
using nlohmann::json;

// The same number gives an equal event, which the tests use both to compare events and to make
// duplicates.
json numberedEvent(int number) {
    return {
        {"appId", "108"}, {"seq", std::to_string(number)}, {"objectName", "作业 " + std::to_string(number)}};
}

class VTREEventQueueTest : public CollectorFixture {
  protected:
    // Held answers must be released before this is called, or their uploads can't finish and the
    // wait gives up.
    void waitUntilIdle() {
        waitFor([&] { return events->isIdle(); }, "the uploads to finish");
    }
    void waitUntilQueued(const json& expected) {
        waitFor([&] { return queuedEvents() == expected; }, "the queue file");
        // The wait reports just that it gave up; comparing again prints the actual and expected
        // queues.
        EXPECT_EQ(queuedEvents(), expected);
    }

    // The collector lives in the base class, so it exists before this initialiser asks for its
    // address and outlives the queue.
    std::unique_ptr<VTREEventQueue> events = std::make_unique<VTREEventQueue>(collectorAddress());
};

TEST_F(VTREEventQueueTest, AcceptedBatchCarriesTheQueuedEventOnceAndRemovesTheFile) {
    // The answer is scripted before the event is recorded, since recording is what starts the
    // upload.
    collector.answerNext(CollectorReply::accepted().heldUntilReleased());

    events->record(numberedEvent(1));
    waitForBatches(1);
    EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1)})) << "queued until the collector answers";

    collector.releaseHeld();
    waitUntilIdle();
    EXPECT_FALSE(queueFileExists());
    ASSERT_EQ(collector.batchCount(), 1u);
    EXPECT_EQ(batchEvents(0), json::array({numberedEvent(1)}));
}

TEST_F(VTREEventQueueTest, EventsRecordedDuringAnUploadTravelOnlyInTheirOwn) {
    collector.answerNext(CollectorReply::accepted().heldUntilReleased());
    events->record(numberedEvent(1));
    waitForBatches(1);

    // Event 1 is still in the file but in flight, so this upload carries event 2 alone. Its
    // acceptance takes out event 2 and must leave event 1, whose answer is still held.
    events->record(numberedEvent(2));
    waitForBatches(2);
    waitUntilQueued(json::array({numberedEvent(1)}));
    events->record(numberedEvent(3));
    waitForBatches(3);
    waitUntilQueued(json::array({numberedEvent(1)}));

    collector.releaseHeld();
    waitUntilIdle();
    EXPECT_FALSE(queueFileExists());
    EXPECT_EQ(batchEvents(1), json::array({numberedEvent(2)}));
    EXPECT_EQ(batchEvents(2), json::array({numberedEvent(3)}));
    // Counts over all batches, so an event sent twice shows up even if the batches checked above
    // look right.
    std::map<json, int> sent;
    for (const auto& batch : collector.batches()) {
        for (const auto& event : batch.events) {
            ++sent[event];
        }
    }
    EXPECT_EQ(sent,
              (std::map<json, int>{{numberedEvent(1), 1}, {numberedEvent(2), 1}, {numberedEvent(3), 1}}));
}

TEST_F(VTREEventQueueTest, FailedUploadLeavesItsEventsForTheNextEventsUpload) {
    collector.answerNext(CollectorReply::status(503, "busy").heldUntilReleased());
    events->record(numberedEvent(1));
    waitForBatches(1);
    events->record(numberedEvent(2));
    waitForBatches(2);
    waitUntilQueued(json::array({numberedEvent(1)}));

    collector.releaseHeld();
    waitUntilIdle();
    // A failed upload is not repeated by itself: the queue is idle with event 1 still in the file.
    // It travels again with the next recorded event, hence 1 and 3 together in the third batch.
    EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1)}));

    events->record(numberedEvent(3));
    waitUntilIdle();
    EXPECT_EQ(batchEvents(2), json::array({numberedEvent(1), numberedEvent(3)}));
    EXPECT_FALSE(queueFileExists());
}

// Two equal events are two entries. Accepting the second upload must take out one copy and leave
// the one in flight, which removing by value would not do.
TEST_F(VTREEventQueueTest, IdenticalEventsAreCountedOneByOne) {
    collector.answerNext(CollectorReply::accepted().heldUntilReleased());
    events->record(numberedEvent(1));
    waitForBatches(1);

    events->record(numberedEvent(1));
    waitForBatches(2);
    EXPECT_EQ(batchEvents(1), json::array({numberedEvent(1)})) << "the copy in flight stays out";
    waitUntilQueued(json::array({numberedEvent(1)}));

    collector.releaseHeld();
    waitUntilIdle();
    EXPECT_FALSE(queueFileExists());
}

TEST_F(VTREEventQueueTest, UnreadableQueueFileCountsAsEmptyAndIsReplaced) {
    const auto path = VTREQueueFile::inCaches().path();
    collector.answerAll(CollectorReply::array());  // keeps what it carried queued
    // The first text is no property list at all; the second is a well-formed one whose root is a
    // dictionary instead of an array.
    for (const char* damaged : {"not a property list", "<?xml version=\"1.0\"?><plist><dict/></plist>"}) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(os::writeFileAtomically(path, damaged));
        // The collector keeps its batches across the loop, so the count taken here is the index of
        // this round's batch. The event queued by the round before is gone, because the damaged
        // text overwrote the file.
        const std::size_t before = collector.batchCount();

        events->record(numberedEvent(1));
        waitUntilIdle();

        EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1)})) << damaged;
        EXPECT_EQ(batchEvents(before), json::array({numberedEvent(1)})) << damaged;
    }
}

TEST_F(VTREEventQueueTest, QueueFileIsAnXmlPropertyListThatPlistutilReads) {
    collector.answerAll(CollectorReply::array());
    events->record(numberedEvent(1));
    events->record(numberedEvent(2));
    waitUntilIdle();

    const auto path = VTREQueueFile::inCaches().path();
    EXPECT_TRUE(os::readFile(path).value_or("").starts_with("<?xml"));
    const lumesca::test::ScratchDirectory scratch;
    const std::string command = std::string(LUMESCA_PLISTUTIL) + " -i '" + path.string() + "' -o '" +
                                (scratch / "queue.bin").string() + "' -f bin";
    // An outside tool reads the file and converts it to binary, so the check doesn't rest on the
    // queue's own reader accepting its own output.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto converted = os::PropertyList::readFile(scratch / "queue.bin");
    ASSERT_TRUE(converted);
    // Entries wrap the event together with an id, numbered from 1 in the order of recording.
    EXPECT_EQ(json(*converted), json::array({{{"id", 1}, {"event", numberedEvent(1)}},
                                             {{"id", 2}, {"event", numberedEvent(2)}}}));
}

TEST_F(VTREEventQueueTest, EveryEventLeavesTheQueueAfterOneAcceptedUploadWhateverItHolds) {
    const struct {
        const char* what;
        json extra;
    } cases[] = {
        {"a text holding a NUL", std::string("before\0after", 12)},
        {"a text that is not UTF-8", "\xff\xfe\xc3"},
        {"nested dictionaries", {{"a", {{"b", {{"c", json::array({1, {{"d", "e"}}})}}}}}}},
        {"a date marker", {{"$date", 0.1234567}}},
        {"a data marker", {{"$data", "AAEC"}}},
        {"a text marker", {{"$text", {{"$data", "AGE="}}}}},
        {"a keyed-archive marker", {{"CF$UID", 3}}},
        {"a queue entry", {{"id", 1}, {"event", numberedEvent(9)}}},
        {"a null", nullptr},
        {"a very long text", std::string(1 << 20, 'x')},
    };
    int number = 100;
    for (const auto& [what, extra] : cases) {
        SCOPED_TRACE(what);
        json awkward = numberedEvent(++number);
        awkward["extra"] = extra;
        const std::size_t before = collector.batchCount();
        events->record(awkward);
        waitUntilIdle();
        EXPECT_FALSE(queueFileExists()) << "accepted, so nothing is left";

        events->record(numberedEvent(++number));
        waitUntilIdle();
        // Two events must make exactly two uploads. The first batch is checked by size, since
        // broken UTF-8 is replaced on the way and would not compare equal; the second shows that
        // nothing of the first event was sent again.
        ASSERT_EQ(collector.batchCount(), before + 2);
        EXPECT_EQ(batchEvents(before).size(), 1U);
        EXPECT_EQ(batchEvents(before + 1), json::array({numberedEvent(number)})) << "sent once only";
    }
}

// The events as the collector reads them: the upload replaces broken UTF-8, as it must to send JSON.
json asSent(const json& events) {
    // The default error handler would throw on broken UTF-8. Parsing the text again gives a value
    // that can be compared with a received batch.
    return json::parse(events.dump(-1, ' ', false, json::error_handler_t::replace));
}

TEST_F(VTREEventQueueTest, EventsWithAwkwardKeysAreQueuedWholeAndTheQueueKeepsGoing) {
    const struct {
        const char* what;
        std::string key;
    } cases[] = {
        {"a NUL inside", std::string("before\0after", 12)},
        {"a NUL only", std::string(1, '\0')},
        {"empty", ""},
        {"not UTF-8", "\xff\xfe key \xc3"},
        {"very long", std::string(1 << 16, 'k')},
        {"control characters", "\x01\x08\x1f\t\r\n\r"},
        {"XML specials", "<&>"},
        {"property-list tags", "</key><string>injected</string></dict><key>"},
        {"emoji", "😀👨‍👩‍👧 表情"},
        {"a form of texts", "$text"},
        {"a form of dictionaries", "$entries"},
        {"a queue entry's", "eventJson"},
    };
    collector.answerAll(CollectorReply::array());  // keeps what it carried queued
    int number = 0;
    for (const auto& [what, key] : cases) {
        SCOPED_TRACE(what);
        json awkward = numberedEvent(++number);
        awkward[key] = std::string("value of a key with ") + what;
        // Uses the key one and two levels down and as a text too, so it has to survive in every
        // one of these places.
        awkward["nested"] = {{key, {{key, key}}}};
        events->record(awkward);
        waitUntilIdle();
        EXPECT_EQ(queuedEvents(), json::array({awkward})) << "written and read back whole";

        // Overrides the standing array answer for one upload. That upload empties the queue, so
        // the next case starts without leftovers.
        collector.answerNext(CollectorReply::accepted());
        events->record(numberedEvent(++number));
        waitUntilIdle();
        EXPECT_FALSE(queueFileExists()) << "the queue keeps going";
        EXPECT_EQ(batchEvents(collector.batchCount() - 1), asSent({awkward, numberedEvent(number)}));
    }
}

TEST_F(VTREEventQueueTest, OddEventsAmongGoodOnesLoseNoneWhileTheCollectorIsDown) {
    json nulKey = numberedEvent(2);
    nulKey[std::string("key\0", 4)] = "kept";
    json null = numberedEvent(4);
    null["extra"] = {{"nothing", nullptr}};
    json hugeNumber = numberedEvent(5);
    // Too large for a signed 64-bit integer, so it would change if the queue stored it as one.
    hugeNumber["extra"] = std::numeric_limits<std::uint64_t>::max();
    json deep = numberedEvent(6);
    json nested = "bottom";
    // Builds the deepest event within the limit: were the limit 4, the loop would wrap three
    // arrays around the text and the event would be the fourth level.
    for (int level = 1; level < os::kMaxValueNesting; ++level) {  // the record itself is the first level
        nested = json::array({std::move(nested)});
    }
    deep["extra"] = std::move(nested);
    const json recorded = {numberedEvent(1), nulKey, numberedEvent(3), null, hugeNumber, deep, numberedEvent(7)};

    collector.answerAll(CollectorReply::status(503, "busy"));
    for (const auto& event : recorded) {
        events->record(event);
    }
    waitUntilIdle();
    // The file is compared with the events as recorded, in their order, while the batch below is
    // compared with their sent form.
    EXPECT_EQ(queuedEvents(), recorded);

    collector.answerAll(CollectorReply::accepted());
    events->record(numberedEvent(8));
    waitUntilIdle();
    json everything = recorded;
    everything.push_back(numberedEvent(8));
    // The last batch must hold all eight events: the seven that failed before and the new one.
    EXPECT_EQ(batchEvents(collector.batchCount() - 1), asSent(everything));
    EXPECT_FALSE(queueFileExists());
}

TEST_F(VTREEventQueueTest, AnEntryWhoseJsonTextDoesNotParseIsLeftOutAlone) {
    const auto path = VTREQueueFile::inCaches().path();
    std::filesystem::create_directories(path.parent_path());
    // The middle entry carries its event as JSON text under another key, and that text is broken.
    // Its neighbours must still be sent, and the rewritten file no longer holds it.
    ASSERT_TRUE(os::PropertyList::writeFile(path, json::array({{{"id", 1}, {"event", numberedEvent(1)}},
                                                               {{"id", 2}, {"eventJson", "{not json"}},
                                                               {{"id", 3}, {"event", numberedEvent(3)}}})));
    collector.answerAll(CollectorReply::array());

    events->record(numberedEvent(4));
    waitUntilIdle();
    const json expected = {numberedEvent(1), numberedEvent(3), numberedEvent(4)};
    EXPECT_EQ(batchEvents(0), expected);
    EXPECT_EQ(queuedEvents(), expected);
}

TEST_F(VTREEventQueueTest, RecordsQueuedByAnOlderVersionTravelAndLeaveOnce) {
    const auto path = VTREQueueFile::inCaches().path();
    std::filesystem::create_directories(path.parent_path());
    // These records lie bare in the array, without the id and event wrapper. Two of them are
    // equal, so dropping duplicates would lose one.
    ASSERT_TRUE(os::PropertyList::writeFile(path, json::array({numberedEvent(1), numberedEvent(1)})));
    collector.answerNext(CollectorReply::array());  // not a receipt: everything stays queued

    events->record(numberedEvent(2));
    waitUntilIdle();
    EXPECT_EQ(batchEvents(0), json::array({numberedEvent(1), numberedEvent(1), numberedEvent(2)}));
    EXPECT_EQ(queuedEvents(), batchEvents(0));

    events->record(numberedEvent(3));
    waitUntilIdle();
    EXPECT_FALSE(queueFileExists());
    // If any old record had stayed behind after the accepted upload, it would travel in this batch
    // beside event 4.
    events->record(numberedEvent(4));
    waitUntilIdle();
    EXPECT_EQ(batchEvents(2), json::array({numberedEvent(4)}));
}

TEST_F(VTREEventQueueTest, UnreachableCollectorLeavesEveryEventQueued) {
    // Replaces the queue aimed at the collector, which has recorded nothing yet. Uploads from here
    // on fail to connect, and the queue must still become idle.
    events = std::make_unique<VTREEventQueue>("https://127.0.0.1:1");
    events->record(numberedEvent(1));
    events->record(numberedEvent(2));
    waitUntilIdle();
    EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1), numberedEvent(2)}));
}

TEST_F(VTREEventQueueTest, DestroyingTheQueueMidUploadKeepsItsEvents) {
    collector.answerNext(CollectorReply::accepted().heldUntilReleased());
    events->record(numberedEvent(1));
    waitForBatches(1);

    // The queue goes away before the answer is released, so the acceptance comes too late to
    // remove the event, which stays for a later queue to send.
    events.reset();
    collector.releaseHeld();
    EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1)}));
}

// Each kind of answer, then an accepted upload: the second batch shows what the first left queued.
struct ReplyCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    CollectorReply reply;
    bool clearsTheQueue;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase.
void PrintTo(const ReplyCase& replyCase, std::ostream* stream) {
    *stream << replyCase.name;
}

class VTREEventQueueReplyTest : public VTREEventQueueTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(VTREEventQueueReplyTest, ReplyDecidesWhetherTheCarriedEventsLeaveTheQueue) {
    collector.answerNext(GetParam().reply);
    events->record(numberedEvent(1));
    waitUntilIdle();
    EXPECT_EQ(queueFileExists(), !GetParam().clearsTheQueue);

    events->record(numberedEvent(2));
    waitUntilIdle();
    // The second upload gets the collector's default acceptance, so the file is gone at the end in
    // either case; its batch tells whether event 1 was still queued.
    const json expected = GetParam().clearsTheQueue ? json::array({numberedEvent(2)})
                                                    : json::array({numberedEvent(1), numberedEvent(2)});
    EXPECT_EQ(batchEvents(1), expected);
    EXPECT_FALSE(queueFileExists());
}

// A JSON object counts as a receipt, even a refusal or one without a result, and clears the queue.
// An array, a body that isn't JSON, an error status or no answer keeps the events.
INSTANTIATE_TEST_SUITE_P(
    Replies, VTREEventQueueReplyTest,
    ::testing::Values(ReplyCase{"Accepted", CollectorReply::accepted(), true},
                      ReplyCase{"Refused", CollectorReply::refused("拒绝"), true},
                      ReplyCase{"ObjectWithoutResult", CollectorReply::object(json::object()), true},
                      ReplyCase{"Array", CollectorReply::array(), false},
                      ReplyCase{"Garbage", CollectorReply::garbage("<html>502</html>"), false},
                      ReplyCase{"EmptyBody", CollectorReply::garbage(""), false},
                      ReplyCase{"ServerError", CollectorReply::status(500, "down"), false},
                      ReplyCase{"Nothing", CollectorReply::nothing(), false}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vtre
