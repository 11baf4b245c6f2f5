#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "CollectorFixture.h"
#include "platform/os/Files.h"
#include "platform/os/PropertyList.h"
#include "support/ScratchDirectory.h"
#include "vtrexpress/VTREEventQueue.h"

namespace vtre {
namespace {

using lumesca::test::CollectorReply;
using nlohmann::json;

json numberedEvent(int number) {
    return {
        {"appId", "108"}, {"seq", std::to_string(number)}, {"objectName", "作业 " + std::to_string(number)}};
}

class VTREEventQueueTest : public CollectorFixture {
  protected:
    void waitUntilIdle() {
        waitFor([&] { return events->isIdle(); }, "the uploads to finish");
    }
    void waitUntilQueued(const json& expected) {
        waitFor([&] { return queuedEvents() == expected; }, "the queue file");
        EXPECT_EQ(queuedEvents(), expected);
    }

    std::unique_ptr<VTREEventQueue> events = std::make_unique<VTREEventQueue>(collectorAddress());
};

TEST_F(VTREEventQueueTest, AcceptedBatchCarriesTheQueuedEventOnceAndRemovesTheFile) {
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
    EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1)}));

    events->record(numberedEvent(3));
    waitUntilIdle();
    EXPECT_EQ(batchEvents(2), json::array({numberedEvent(1), numberedEvent(3)}));
    EXPECT_FALSE(queueFileExists());
}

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
    for (const char* damaged : {"not a property list", "<?xml version=\"1.0\"?><plist><dict/></plist>"}) {
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(os::writeFileAtomically(path, damaged));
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
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto converted = os::PropertyList::readFile(scratch / "queue.bin");
    ASSERT_TRUE(converted);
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
        ASSERT_EQ(collector.batchCount(), before + 2);
        EXPECT_EQ(batchEvents(before).size(), 1U);
        EXPECT_EQ(batchEvents(before + 1), json::array({numberedEvent(number)})) << "sent once only";
    }
}

TEST_F(VTREEventQueueTest, RecordsQueuedByAnOlderVersionTravelAndLeaveOnce) {
    const auto path = VTREQueueFile::inCaches().path();
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(os::PropertyList::writeFile(path, json::array({numberedEvent(1), numberedEvent(1)})));
    collector.answerNext(CollectorReply::array());  // not a receipt: everything stays queued

    events->record(numberedEvent(2));
    waitUntilIdle();
    EXPECT_EQ(batchEvents(0), json::array({numberedEvent(1), numberedEvent(1), numberedEvent(2)}));
    EXPECT_EQ(queuedEvents(), batchEvents(0));

    events->record(numberedEvent(3));
    waitUntilIdle();
    EXPECT_FALSE(queueFileExists());
    events->record(numberedEvent(4));
    waitUntilIdle();
    EXPECT_EQ(batchEvents(2), json::array({numberedEvent(4)}));
}

TEST_F(VTREEventQueueTest, UnreachableCollectorLeavesEveryEventQueued) {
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

    events.reset();
    collector.releaseHeld();
    EXPECT_EQ(queuedEvents(), json::array({numberedEvent(1)}));
}

// Each kind of answer, then an accepted upload: the second batch shows what the first left queued.
struct ReplyCase {
    const char* name;
    CollectorReply reply;
    bool clearsTheQueue;
};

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
    const json expected = GetParam().clearsTheQueue ? json::array({numberedEvent(2)})
                                                    : json::array({numberedEvent(1), numberedEvent(2)});
    EXPECT_EQ(batchEvents(1), expected);
    EXPECT_FALSE(queueFileExists());
}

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
