// QoS 1 publish and acknowledgement to the loopback chat broker. Ours publishes through MosquittoClient
// (the engine keeps 20 messages in flight and sends the next as each PUBACK comes); raw writes the same
// prepared PUBLISH bytes over a plain TCP socket with the same window of 20, sending one more per PUBACK
// read. A third benchmark reports the p99 request-to-completion time through TGSession on the real clock,
// where a request waits for the session's next 0.5 s run tick.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "halyard/MosquittoClient.h"
#include "halyard/TGSession.h"
#include "platform/os/Sandbox.h"
#include "support/LoopbackBroker.h"
#include "support/MqttWire.h"
#include "support/RatioReporter.h"

namespace {

// Publishes per iteration. It must not be smaller than kWindow, because the raw side sends a full
// window before it first checks how many it has sent.
constexpr int kBatch = 2000;
// Only the raw side reads this. It has to equal the engine's own in-flight limit, or the two sides
// would be compared at different windows.
constexpr int kWindow = 20;
const std::string kPayload(200, 'p');  // about the size of a text frame
constexpr const char* kTopic = "bench/load";  // not routed, so nothing piles up for an absent reader

// Both statics are initialised once, on the first call and in this order, so recording is off
// before a caller gets the broker. Later calls return the same broker.
lumesca::test::LoopbackBroker& benchBroker() {
    static lumesca::test::LoopbackBroker broker;
    static const bool quiet = [] {
        broker.setRecording(false);
        return true;
    }();
    (void)quiet;
    return broker;
}

// Counts what the engine reports. The waiting thread is woken when the count it waits for is reached, not
// at every acknowledgement: the raw side counts its PUBACKs in its own loop, so a wake-up per message here
// would measure the bench's thread hand-off rather than the engine.
class CountingDelegate final : public halyard::MosquittoClientDelegate {
  public:
    void didConnect(int) override { count(connected_); }
    void didDisconnect(int) override {}
    void didPublish(unsigned) override { count(published_); }
    void didReceiveMessage(std::span<const std::uint8_t>, const std::string&) override {}

    void waitConnected() { waitFor(connected_, 1); }
    void waitPublished(long target) { waitFor(published_, target); }
    long published() const { return published_; }

  private:
    // Increments first and reads awaited_ second, while waitFor stores awaited_ first and reads
    // the counter second, so at least one side sees the other. Taking the mutex before notifying
    // keeps the wake-up from falling between the waiter's check and its sleep.
    void count(std::atomic<long>& counter) {
        if (++counter >= awaited_) {
            std::lock_guard lock(mutex_);
            changed_.notify_all();
        }
    }
    // One awaited_ serves both counters, so only one thread may wait at a time. A wake-up caused
    // by the other counter does no harm, since the predicate looks at the counter again.
    void waitFor(const std::atomic<long>& counter, long target) {
        std::unique_lock lock(mutex_);
        awaited_ = target;
        changed_.wait(lock, [&] { return counter >= target; });
        awaited_ = kNobodyWaits;
    }

    // No counter gets this far, so acknowledgements that arrive while nobody waits skip the mutex
    // and the notify.
    static constexpr long kNobodyWaits = std::numeric_limits<long>::max();

    std::atomic<long> connected_{0};
    std::atomic<long> published_{0};
    std::atomic<long> awaited_{kNobodyWaits};  // the count a waiter needs
    std::mutex mutex_;
    std::condition_variable changed_;
};

void BM_PublishAckOurs(benchmark::State& state) {
    auto delegate = std::make_shared<CountingDelegate>();
    halyard::MosquittoClient client("bench_ours");
    client.setDelegate(delegate);
    client.setPort(static_cast<std::uint16_t>(benchBroker().port()));
    client.setUsername(std::string("bench_ours"));
    client.setPassword(std::string("bench"));
    if (client.connectToHost("127.0.0.1") != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    delegate->waitConnected();
    const std::span payload(reinterpret_cast<const std::uint8_t*>(kPayload.data()), kPayload.size());
    for (auto _ : state) {
        // Read before publishing, because acknowledgements already come in during the loop; read
        // afterwards, the target would count some twice and never be reached. The first iteration
        // waits for 0 + 2000, the second for 2000 + 2000.
        const long target = delegate->published() + kBatch;
        for (int i = 0; i < kBatch; ++i) {
            client.publishData_toTopic_QOS_retain(payload, kTopic, 1, false);
        }
        delegate->waitPublished(target);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    client.disconnect();
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed connection into a false return instead of a SIGPIPE that would end the process.
bool rawWrite(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto written = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    return true;
}

void BM_PublishAckRaw(benchmark::State& state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(benchBroker().port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        state.SkipWithError("connect failed");
        return;
    }
    std::vector<std::uint8_t> connectBody;
    lumesca::test::mqttAppendString(connectBody, "IMQ");
    // Protocol level 3, the clean-session flag, then the keep-alive in two bytes, high byte first:
    // 0x0258 is 600 seconds.
    connectBody.insert(connectBody.end(), {3, 0x02, 0x02, 0x58});
    lumesca::test::mqttAppendString(connectBody, "bench_raw");
    connectBody.insert(connectBody.end(), {0, 0, 0});
    std::uint8_t connack[4];
    // MSG_WAITALL collects the whole four-byte CONNACK, so the next byte read from the socket is
    // the start of a PUBACK.
    if (!rawWrite(fd, lumesca::test::mqttPacket(0x10, connectBody)) || ::recv(fd, connack, sizeof connack, MSG_WAITALL) != 4) {
        state.SkipWithError("no CONNACK");
        ::close(fd);
        return;
    }
    std::vector<std::uint8_t> publishBody;
    lumesca::test::mqttAppendString(publishBody, kTopic);
    // The packet identifier, which QoS 1 requires after the topic. The bytes are prepared once, so
    // every publish carries identifier 1 and acknowledgements are counted, not matched.
    publishBody.insert(publishBody.end(), {0x00, 0x01});
    publishBody.insert(publishBody.end(), kPayload.begin(), kPayload.end());
    // 0x32 is packet type 3, PUBLISH, with flag bits 0010: QoS 1, neither duplicate nor retained.
    const std::vector<std::uint8_t> publish = lumesca::test::mqttPacket(0x32, publishBody);

    std::vector<std::uint8_t> acks(4096);
    for (auto _ : state) {
        int sent = 0;
        int acked = 0;
        std::size_t pending = 0;  // bytes of a PUBACK read in part
        while (sent < kWindow) {
            rawWrite(fd, publish);
            ++sent;
        }
        while (acked < kBatch) {
            const auto count = ::recv(fd, acks.data(), acks.size(), 0);
            if (count <= 0) {
                state.SkipWithError("connection lost");
                break;
            }
            // TCP may split a PUBACK, which is four bytes long. After 10 bytes, whole is 2 and
            // pending 2; another 6 bytes make 8, so two more are complete and pending is 0.
            pending += static_cast<std::size_t>(count);
            const int whole = static_cast<int>(pending / 4);
            pending %= 4;
            acked += whole;
            // Each acknowledgement frees one place in the window until all 2000 are sent, which
            // happens at 1980 acknowledged. The last 20 only drain the window, so the next
            // iteration starts with nothing in flight.
            for (int i = 0; i < whole && sent < kBatch; ++i) {
                rawWrite(fd, publish);
                ++sent;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    ::close(fd);
}

void BM_SessionRequestP99(benchmark::State& state) {
    constexpr int kRequests = 200;
    auto session = halyard::TGSession::make();
    std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    session->setActionMessageBlock([&](const std::string& name, const halyard::TGActionObject& object) {
        // The name is tested first because std::get throws if the object holds another type.
        if (name == halyard::kActionMessageDidConnect && std::get<std::int32_t>(object) == 0) {
            std::lock_guard lock(mutex);
            connected = true;
            changed.notify_all();
        }
    });
    session->setHost("127.0.0.1");
    session->setPort(benchBroker().port());
    session->setUserId("bench_session");
    session->setSessionId("bench");
    session->go();
    {
        // Requests start only once connected, so no latency includes the time to connect.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return connected; });
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        std::map<std::int32_t, std::chrono::steady_clock::time_point> started;
        int done = 0;
        for (int i = 0; i < kRequests; ++i) {
            auto request = std::make_shared<halyard::OstraRequest>();
            request->topic = kTopic;
            request->data.assign(kPayload.begin(), kPayload.end());
            const auto start = std::chrono::steady_clock::now();
            // Held across the call and the store into started: the completion takes the same
            // mutex, so it cannot look up its token before the start time is there. The completion
            // must therefore run on another thread, as this mutex is not recursive.
            std::lock_guard lock(mutex);
            const std::int32_t token = session->performRpc_completionBlock(
                request, [&](std::int32_t completed, std::int64_t, const std::optional<halyard::TGRPCError>&) {
                    std::lock_guard inner(mutex);
                    latencies.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started[completed])
                            .count());
                    ++done;
                    changed.notify_all();
                });
            started[token] = start;
        }
        std::unique_lock lock(mutex);
        // The completions refer to started and done, which live for one iteration, so all 200 must
        // have run before the scope ends.
        changed.wait(lock, [&] { return done == kRequests; });
    }
    session->clear();
    // The empty block returns after the work queued before it, so no callback on that queue still
    // uses these locals when latencies is read without the mutex.
    session->networkDispatchQueue().sync([] {});
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        // Two iterations give 400 samples: 0.99 * 399 is 395.01, cut to index 395, and the median
        // is index 200.
        state.counters["p99_ms"] = latencies[static_cast<std::size_t>(0.99 * static_cast<double>(latencies.size() - 1))];
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// Real time, because this thread sleeps while others work and its CPU time would miss the wait.
BENCHMARK(BM_PublishAckOurs)->Name("qos1_publish_ack/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PublishAckRaw)->Name("qos1_publish_ack/raw")->Unit(benchmark::kMillisecond)->UseRealTime();
// The count is fixed, as each iteration waits on the run tick and the library would otherwise
// choose its own number of repeats.
BENCHMARK(BM_SessionRequestP99)->Name("session_request_completion")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // The session logs into the sandbox's Documents: keep that out of the user's own.
    const auto home = std::filesystem::temp_directory_path() / ("lumesca-bench-halyard-" + std::to_string(::getpid()));
    // Set before any benchmark makes a session; the process id in the path keeps simultaneous runs
    // apart.
    os::Sandbox::setHome(home);
    const int result = lumesca::bench::runWithRatios(argc, argv);
    // With an error code, a failed removal does not throw and the benchmark's result is still
    // returned.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
