/*
 * Exercises fault injection at three depths: a StackFaultPlan asked directly, one LoopbackServer
 * holding a reply, and a whole LocalStack in this process reached over HTTP and the chat link. The
 * plan tests feed a made-up session or packet list to a plan and compare the faults drawn with
 * those of another plan or with its own counts and log. Asking a plan advances its counts, so a
 * replay needs a fresh plan built with the same seed. The stack tests hand over a new plan before
 * the traffic it should disturb, then compare what the client got with what the plan counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "ChatLinkClient.h"
#include "LocalStack.h"
#include "SchoolStore.h"
#include "StackFaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "support/RealTimeWait.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {
namespace {

using localstack::StackFaultPlan;
using localstack::StackFaultRates;
using FaultKind = LoopbackFault::Kind;

LoopbackRequest faultsTestRequest(const std::string& path, const std::string& command = "") {
    LoopbackRequest request{.method = "POST", .path = path};
    // Without a command the request carries no commandtype field at all, which is how the file and
    // chat requests differ from the gateway's.
    if (!command.empty()) {
        request.fields.emplace_back("commandtype", command);
    }
    return request;
}

// What each of a run's requests met, in order.
std::vector<FaultKind> faultsMet(StackFaultPlan& plan,
                                 const std::vector<std::pair<std::string, LoopbackRequest>>& run) {
    // Holds one entry per request, in the run's order, so callers can pair results with requests
    // by index.
    std::vector<FaultKind> met;
    for (const auto& [server, request] : run) {
        met.push_back(plan.faultFor(server, request).kind);
    }
    return met;
}

// Many requests of a few kinds to a few servers, as a client's session sends them.
std::vector<std::pair<std::string, LoopbackRequest>> faultsTestSession(int rounds) {
    std::vector<std::pair<std::string, LoopbackRequest>> run;
    // Each round adds four requests, so 200 rounds make 800 and 500 make 2000, the total the
    // standard mix is measured against.
    for (int round = 0; round < rounds; ++round) {
        run.emplace_back("terminalGateway", faultsTestRequest("/Tarnwell/api/terminal", "getClassList"));
        run.emplace_back("terminalGateway", faultsTestRequest("/Tarnwell/api/terminal", "sendMessage"));
        // Seven file paths take turns, photo-0 to photo-6: round 6 asks for photo-6 and round 7
        // for photo-0 again.
        run.emplace_back("fileHost", faultsTestRequest("/files/photo-" + std::to_string(round % 7) + ".jpg"));
        run.emplace_back("chatHttp", faultsTestRequest("/ClientAPI/checkuserpwd"));
    }
    return run;
}

TEST(StackFaultPlanTest, TheSameSeedReplaysTheSameFaultsHoweverRequestsOfDifferentKindsInterleave) {
    const auto session = faultsTestSession(200);
    StackFaultPlan first(42, StackFaultRates::standard());
    StackFaultPlan again(42, StackFaultRates::standard());
    StackFaultPlan other(43, StackFaultRates::standard());
    const auto met = faultsMet(first, session);
    EXPECT_EQ(faultsMet(again, session), met);
    // Another seed has to give another sequence, or the equality above would also hold for a plan
    // that ignored its seed.
    EXPECT_NE(faultsMet(other, session), met);

    // The same requests with the gateway's and the file host's taken in another order between them: each
    // request still meets what it met, since its fault follows its own kind's count.
    auto reordered = session;
    // The partition has to be stable: file requests move to the front while both groups keep their
    // inner order, so only the interleaving between servers changes.
    std::stable_partition(reordered.begin(), reordered.end(),
                          [](const auto& entry) { return entry.first == "fileHost"; });
    StackFaultPlan replay(42, StackFaultRates::standard());
    std::map<std::string, std::vector<FaultKind>> byRequest;
    std::map<std::string, std::vector<FaultKind>> byRequestReplayed;
    // The two gateway commands share server and path, so the command has to be part of the key to
    // keep their faults apart. Requests without one add nothing to it.
    const auto key = [](const auto& entry) {
        return entry.first + entry.second.path + entry.second.field("commandtype").value_or("");
    };
    for (std::size_t index = 0; index < session.size(); ++index) {
        byRequest[key(session[index])].push_back(met[index]);
    }
    const auto metReordered = faultsMet(replay, reordered);
    for (std::size_t index = 0; index < reordered.size(); ++index) {
        byRequestReplayed[key(reordered[index])].push_back(metReordered[index]);
    }
    // Whole per-request sequences are compared, so a fault that moved from a request's third
    // occurrence to its fourth would fail even with equal totals.
    EXPECT_EQ(byRequestReplayed, byRequest);
}

// The seed is fixed, so the counts are the same on every run and the thresholds cannot fail by
// chance.
TEST(StackFaultPlanTest, TheStandardMixHoldsEveryKindRarelyWithShortBoundedPausesAndCountsAndNamesThem) {
    std::vector<std::string> logged;
    StackFaultPlan plan(7, StackFaultRates::standard(),
                        [&logged](const std::string& line) { logged.push_back(line); });
    std::map<FaultKind, std::size_t> counts;
    for (const auto& [server, request] : faultsTestSession(500)) {
        const auto fault = plan.faultFor(server, request);
        ++counts[fault.kind];
        if (fault.kind == FaultKind::Delay) {
            EXPECT_GT(fault.pause.count(), 0);
            EXPECT_LE(fault.pause, StackFaultRates::kStandardLongestDelay);
        } else if (fault.kind == FaultKind::Stall) {
            EXPECT_GT(fault.pause.count(), 0);
            EXPECT_LE(fault.pause, StackFaultRates::kStandardLongestStall);
        }
    }
    for (const FaultKind kind :
         {FaultKind::Delay, FaultKind::Stall, FaultKind::Cut, FaultKind::Reset, FaultKind::Refuse}) {
        // Indexing the map gives zero for a kind that was never drawn, so a missing kind fails
        // here by name.
        EXPECT_GT(counts[kind], 0u) << StackFaultPlan::kindName(kind);
        EXPECT_EQ(plan.count(kind), counts[kind]) << StackFaultPlan::kindName(kind);
    }
    // 500 rounds make 2000 requests, so more than 1500 of them have to meet no fault.
    EXPECT_GT(counts[FaultKind::None], 2000u * 3 / 4) << "most requests go through untouched";
    // Each fault writes exactly one log line and an untouched request writes none: with 1900
    // untouched, the log would hold 100 lines.
    EXPECT_EQ(logged.size(), 2000u - counts[FaultKind::None]);
    // Stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(logged.empty());
    EXPECT_TRUE(logged.front().starts_with("fault: ")) << logged.front();
}

TEST(StackFaultPlanTest, RatesComeFromAFileThatNamesOnlyKnownFaultsWithinBounds) {
    const ScratchDirectory folder{"lumesca-fault-rates"};
    const struct {
        const char* content;
        bool accepted;
    } cases[] = {
        {R"({"delay": 0.5, "chatCut": 0.25})", true},
        {R"({})", true},
        {R"({"delay": 0.1, "longestDelay": 75, "longestStall": 0.5})", true},
        {R"({"longestDelay": 0})", false},
        {R"({"longestStall": 601})", false},
        {R"({"longestDelay": "long"})", false},
        {R"({"delay": 0.5, "reset": 0.6})", false},  // more than every request
        {R"({"timeout": 0.1})", false},
        {R"({"cut": 1.5})", false},
        {R"({"cut": -0.1})", false},
        {R"({"cut": "often"})", false},
        {R"([0.1])", false},
        {"not json", false},
    };
    // The accepted flag drives both checks: a good file gives rates and leaves the error empty, a
    // bad one gives no rates and a message. The error string is new for each case, so no message
    // carries over.
    for (const auto& [content, accepted] : cases) {
        const auto file = folder.path() / "rates.json";
        // The temporary stream truncates the previous case's file and closes at the end of the
        // statement, so the content is on disk before it is read.
        std::ofstream(file) << content;
        std::string error;
        const auto rates = StackFaultRates::read(file, error);
        EXPECT_EQ(rates.has_value(), accepted) << content;
        EXPECT_EQ(error.empty(), accepted) << content << ": " << error;
    }
    std::ofstream(folder.path() / "rates.json") << R"({"delay": 0.5, "chatCut": 0.25, "longestStall": 90.5})";
    std::string error;
    const auto rates = StackFaultRates::read(folder.path() / "rates.json", error);
    ASSERT_TRUE(rates);
    EXPECT_EQ(rates->delay, 0.5);
    EXPECT_EQ(rates->chatCut, 0.25);
    // A rate the file leaves out is zero, while a longest pause left out keeps the standard value,
    // as longestDelay does below.
    EXPECT_EQ(rates->reset, 0);
    // The file gives pauses in seconds, fractions allowed: 90.5 becomes 90500 milliseconds.
    EXPECT_EQ(rates->longestStall, std::chrono::milliseconds(90500));
    EXPECT_EQ(rates->longestDelay, StackFaultRates::kStandardLongestDelay);
    std::string missing;
    EXPECT_FALSE(StackFaultRates::read(folder.path() / "none.json", missing));
    EXPECT_FALSE(missing.empty());
}

TEST(StackFaultPlanTest, TheShippedRatesFileHoldsRepliesPastTheClientsTimeOuts) {
    std::string error;
    const auto rates = StackFaultRates::read(std::filesystem::path(LUMESCA_EXAMPLES) / "timeouts.rates.json", error);
    // The rates are dereferenced from here on, so a file that cannot be read has to end the test.
    ASSERT_TRUE(rates) << error;
    // The API client's, the pictures' and the chat calls' time-outs.
    const std::chrono::duration<double> longestTimeOut{net::HttpRequest::kDefaultTimeoutSeconds};
    for (const auto& [name, rate, longest] : {std::tuple{"delay", rates->delay, rates->longestDelay},
                                              std::tuple{"stall", rates->stall, rates->longestStall}}) {
        EXPECT_GT(rate, 0) << name;
        EXPECT_GT(longest, longestTimeOut) << name;
    }

    // The pauses drawn spread up to the longest, past the time-outs, and not all past them.
    StackFaultPlan plan(11, *rates);
    std::size_t late = 0;
    std::size_t paused = 0;
    for (const auto& [server, request] : faultsTestSession(500)) {
        const auto fault = plan.faultFor(server, request);
        // The two kinds are counted together, so the bound below is the larger of their two
        // longest pauses.
        if (fault.kind == FaultKind::Delay || fault.kind == FaultKind::Stall) {
            ++paused;
            late += fault.pause > longestTimeOut ? 1 : 0;
            EXPECT_LE(fault.pause, std::max(rates->longestDelay, rates->longestStall));
        }
    }
    // Both bounds matter: with no late pause the file would never cause a time-out, and with only
    // late ones no slow reply would still arrive in time.
    EXPECT_GT(late, 0u);
    EXPECT_LT(late, paused);
}

TEST(StackFaultPlanTest, ChatCutsFollowTheSeedPerClientAndPacketKindAndAreNamedOnTheLog) {
    // Collects the decisions per client in the order taken, so two runs that interleave the
    // clients differently can still be compared.
    const auto cutsOf = [](StackFaultPlan& plan, const std::vector<std::pair<std::string, std::uint8_t>>& packets) {
        std::map<std::string, std::vector<bool>> cuts;
        for (const auto& [client, type] : packets) {
            cuts[client].push_back(plan.chatCutFor(client, type));
        }
        return cuts;
    };
    std::vector<std::pair<std::string, std::uint8_t>> packets;
    // 300 rounds of four packet types give each client 1200 packets, the length the last check of
    // this test expects.
    for (int round = 0; round < 300; ++round) {
        for (const std::uint8_t type : {0x10, 0x30, 0x40, 0xC0}) {
            packets.emplace_back("1034_5001", type);
            packets.emplace_back("1034_6001", type);
        }
    }
    std::vector<std::string> logged;
    // At a rate of 0.05 the 2400 packets meet about 120 cuts, enough for a misplaced one to show.
    StackFaultPlan plan(5, {.chatCut = 0.05}, [&logged](const std::string& line) { logged.push_back(line); });
    const auto cuts = cutsOf(plan, packets);
    // The other client's packets taken first: each client's cuts stay where they were.
    auto reordered = packets;
    std::stable_partition(reordered.begin(), reordered.end(),
                          [](const auto& packet) { return packet.first == "1034_6001"; });
    StackFaultPlan replay(5, {.chatCut = 0.05});
    EXPECT_EQ(cutsOf(replay, reordered), cuts);

    // Needed before the log checks: all_of is true for an empty range, so without a single cut
    // they would prove nothing.
    ASSERT_GT(plan.chatCutCount(), 0u);
    EXPECT_EQ(logged.size(), plan.chatCutCount());
    EXPECT_TRUE(std::ranges::all_of(logged, [](const std::string& line) {
        return line.starts_with("fault: chatCut chatBroker 1034_");
    })) << logged.front();
    // Rates left at their defaults cut nothing, so all of this client's packets pass.
    StackFaultPlan never(5, {});
    EXPECT_EQ(cutsOf(never, packets).at("1034_5001"), std::vector<bool>(1200, false));
}

// A server holding a reply for a fault's pause, far past any client's patience, still stops at once.
TEST(StackFaultPauseTest, AServerStopsWithoutWaitingOutAPauseItHolds) {
    for (const auto kind : {FaultKind::Delay, FaultKind::Stall}) {
        // Held by pointer so that the server can be destroyed in the middle of the test, while the
        // client still waits.
        auto server = std::make_unique<LoopbackServer>();
        server->on("GET", "/held", [](const LoopbackRequest&) {
            return LoopbackResponse{.body = std::string(4096, 'x')};
        });
        // Set when the server asks for the request's fault and polled by the test's thread, hence
        // atomic.
        std::atomic<bool> met = false;
        server->setFaults([&met, kind](const LoopbackRequest&) {
            met = true;
            return LoopbackFault{kind, std::chrono::hours(1)};
        });
        std::optional<net::HttpResponse> reply;
        // The address is copied into the thread because the server is gone before the thread ends.
        // The reply is written there and read only after join().
        std::thread client([&reply, url = server->url("/held")] {
            reply = net::HttpClient().fetch(net::HttpRequest::get(url), kRealTimeCeilingSeconds);
        });
        // An EXPECT on purpose: an ASSERT would return with the thread still joinable, and its
        // destructor would end the whole process.
        EXPECT_TRUE(runMainLoopUntil([&met] { return met.load(); }));
        // The server goes before the join. Joining first would wait for the client to give up by
        // itself, and the stop would not be tested.
        server.reset();
        client.join();
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->error) << StackFaultPlan::kindName(kind) << ": no whole reply from a stopped server";
    }
}

// The stack in this process, made to meet one kind of fault at every request.
class StackFaultModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // The store is opened first because the stack is built on it. A failure ends SetUp, and
        // the test body does not run.
        store_ = localstack::SchoolStore::open(data_.path(), true, error);
        ASSERT_TRUE(store_) << error;
        stack_ = std::make_unique<localstack::LocalStack>(*store_, 0, data_.path());
    }

    net::HttpResponse fetchPage() const {
        return net::HttpClient().fetch(
            net::HttpRequest::get(stack_->apiServers().webPages.url("/fault-probe")),
            kRealTimeCeilingSeconds);
    }

    // Gives the stack a new plan whose counts start at zero. A rate of 1 makes its fault certain
    // and empty rates cause none. The caller shares the plan to read its counts afterwards, while
    // logged_ keeps growing across plans.
    std::shared_ptr<StackFaultPlan> everyRequestMeets(StackFaultRates rates) {
        auto plan = std::make_shared<StackFaultPlan>(1, rates, [this](const std::string& line) {
            std::lock_guard lock(loggedMutex_);
            logged_.push_back(line);
        });
        stack_->misbehave(plan);
        return plan;
    }

    // What the stack named on its log so far, from any of its threads.
    std::vector<std::string> logged() const {
        // Returns a copy made under the lock, so callers can compare it while server threads go on
        // logging.
        std::lock_guard lock(loggedMutex_);
        return logged_;
    }

    ScratchDirectory data_{"lumesca-stack-faults"};
    std::unique_ptr<localstack::SchoolStore> store_;
    std::unique_ptr<localstack::LocalStack> stack_;

  private:
    mutable std::mutex loggedMutex_;  // guards logged_
    std::vector<std::string> logged_;
};

TEST_F(StackFaultModeTest, EachKindOfFaultReachesTheClientAsItsName) {
    // Fetched before any plan is set, as the baseline for the replies that should arrive whole.
    const auto plain = fetchPage();
    ASSERT_FALSE(plain.error);
    ASSERT_FALSE(plain.body.empty());
    const struct {
        const char* name;
        StackFaultRates rates;
        FaultKind kind;
        bool answered;  // the client gets the whole reply
        bool handled;   // the server acted on the request
    } cases[] = {
        {"delay", {.delay = 1}, FaultKind::Delay, true, true},
        {"stall", {.stall = 1}, FaultKind::Stall, true, true},
        {"cut", {.cut = 1}, FaultKind::Cut, false, true},
        {"reset", {.reset = 1}, FaultKind::Reset, false, true},
        {"refuse", {.refuse = 1}, FaultKind::Refuse, false, false},
    };
    for (const auto& [name, rates, kind, answered, handled] : cases) {
        // A new plan for each case, so exactly one fault is expected whatever the earlier cases
        // met.
        const auto plan = everyRequestMeets(rates);
        const std::size_t callsBefore = stack_->apiServers().webPages.callCount();
        const auto reply = fetchPage();
        EXPECT_EQ(plan->count(kind), 1u) << name;
        EXPECT_EQ(!reply.error, answered) << name;
        if (answered) {
            EXPECT_EQ(reply.status, plain.status) << name;
            EXPECT_EQ(reply.body, plain.body) << name;
        }
        // Cut and reset fail for the client although the server counted the call, so a client
        // error does not mean that nothing was done. Only a refused request leaves the count
        // unchanged.
        EXPECT_EQ(stack_->apiServers().webPages.callCount() - callsBefore, handled ? 1u : 0u) << name;
    }
}

TEST_F(StackFaultModeTest, TheChatLinkIsCutAtTheChatRateAndNotOtherwise) {
    const auto broker = stack_->clientConfiguration()["servers"]["chatBroker"].get<std::string>();
    // A plan with empty rates, not the absence of a plan, so this also shows that an active plan
    // leaves the link alone.
    everyRequestMeets({});
    ChatLinkClient steady;
    // Zero is the code of an accepted connection; a link that ends before any answer gives no
    // value at all, as below.
    EXPECT_EQ(steady.connect(broker, "1034_5001", "any"), std::optional<std::uint8_t>(0));

    EXPECT_EQ(logged(), std::vector<std::string>{}) << "no cut, nothing named";

    const auto plan = everyRequestMeets({.chatCut = 1});
    ChatLinkClient cut;
    EXPECT_EQ(cut.connect(broker, "1034_6001", "any"), std::nullopt) << "the link ends before its CONNACK";
    EXPECT_EQ(plan->chatCutCount(), 1u);
    // The log is kept across both plans, so a single line also confirms that the steady client
    // added none.
    EXPECT_EQ(logged(), std::vector<std::string>{"fault: chatCut chatBroker 1034_6001 CONNECT #1"})
        << "named on the log as the HTTP faults are";
}

}  // namespace
}  // namespace lumesca::test
