/*
 * Runs the statistics SDK from start to upload against the fixture's collector, then looks at the
 * request bodies, the queued events and the log lines. The tests launch the service, send events
 * and wait until it is idle before reading any result, because the uploads finish on their own
 * time. The service, the device facts and the default logger are shared by the process, so what a
 * test changes must not leak into the next. The two configuration tests need no service; they
 * check how the configured host and an environment variable form the collector's address.
 */
#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CollectorFixture.h"
#include "platform/os/Bundle.h"
#include "platform/os/Device.h"
#include "support/ScopedEnvironment.h"
#include "vtrexpress/VTREConfiguration.h"
#include "vtrexpress/VTRExpressService.h"

namespace vtre {
namespace {

using lumesca::test::CollectorReply;
using lumesca::test::ScopedEnvironment;
using nlohmann::json;

// The login test repeats this value as a literal in its expected body, so both have to change
// together.
constexpr const char* kServiceDeviceIdentifier = "00112233445566778899aabbccddeeff00112233";

// Catches what goes through the app's logger while it lives.
class CapturedLog {
  public:
    // Members are initialised in the order of their declaration, so sink_ already exists when the
    // new logger is built on it. previous_ keeps the old logger alive until the destructor puts it
    // back.
    CapturedLog() : previous_(spdlog::default_logger()) {
        // The pattern leaves only the message, without time or level, so that lines can be
        // compared with plain texts.
        sink_->set_pattern("%v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("vtre-test", sink_));
    }
    // With a copy, the first of the two objects to die would already put the old logger back.
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    ~CapturedLog() { spdlog::set_default_logger(previous_); }

    std::vector<std::string> lines() const {
        // The sink hands out its lines oldest first, so back() in the tests is the newest message.
        // Each one still carries its line end, which is removed below.
        auto lines = sink_->last_formatted();
        for (auto& line : lines) {
            if (line.ends_with('\n')) {
                line.pop_back();
            }
        }
        return lines;
    }

  private:
    // The ring holds 64 lines. Once it is full the count stops growing, so checks that compare
    // counts before and after need fewer lines than that.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    std::shared_ptr<spdlog::logger> previous_;
};

// The SDK as the app uses it: a phone with known facts (4 May 2016, 21:07:09 in Shanghai) and the collector
// named in the configuration.
class VTRExpressServiceTest : public CollectorFixture {
  protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        os::Device& device = os::Device::current();
        device.setTimeZone("Asia/Shanghai");
        device.setIpv4Address("192.168.1.23");
        device.setDeviceIdentifier(kServiceDeviceIdentifier);
        os::Bundle::main().setShortVersion("4.2.0");
    }
    void TearDown() override {
        // The log flags outlive a test. Clearing them here lets the logging test find a silent
        // service at its start.
        VTRExpressService::logFlags(0);
        CollectorFixture::TearDown();
    }

    VTREConfiguration configuration() const { return {.collectorHost = collector.hostAndPort()}; }

    // Starting the service also queues and uploads a start event. A test that looks for its own
    // events must therefore expect that batch first.
    void launch() {
        VTRExpressService::startWithAppkey_configure(
            "Lumesca", {{"appId", "113"}, {"actionId", "113001"}, {"userId", "0"}, {"province", "990000"}},
            configuration());
    }
    void waitUntilIdle() {
        waitFor([] { return VTRExpressService::isIdle(); }, "the uploads to finish");
    }
};

TEST_F(VTRExpressServiceTest, LaunchQueuesAndUploadsTheStartEvent) {
    collector.answerAll(CollectorReply::array());  // keeps the event queued for a look

    launch();
    waitUntilIdle();

    // The array reply did not count as acceptance, so the event is still in the queue after its
    // upload and can be compared with what was sent.
    const json queued = queuedEvents();
    ASSERT_EQ(queued.size(), 1u);
    const json& record = queued[0];
    const json expected = {{"appId", "113"},
                           {"actionId", "113001"},
                           {"userId", "0"},
                           {"province", "990000"},
                           {"termManufacturer", "apple"},
                           {"termBrowser", "Safari"},
                           {"longitude", ""},
                           {"latitude", ""},
                           {"k1", "appversion"},
                           {"v1", "4.2.0"},
                           {"k2", "IME"},
                           {"v2", kServiceDeviceIdentifier}};
    // Only the fields listed above are checked; others, such as the time, may be present. A
    // missing key reads as null here and so fails with the key's name instead of throwing.
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(record.value(key, json()), value) << key;
    }
    ASSERT_EQ(collector.batchCount(), 1u);
    EXPECT_EQ(batchEvents(0), queued);
    EXPECT_FALSE(collector.batches()[0].header("Content-Type")) << "the SDK sets no content type";
}

TEST_F(VTRExpressServiceTest, LoginEventArrivesByteForByteAsCompactSortedJson) {
    launch();
    waitUntilIdle();

    // userId is given as a number but must arrive as the text "12345". Fields left out here, such
    // as objectId and k3, must arrive as empty texts.
    VTRExpressService::statisticsWithConfigure({{"appId", "108"},
                                                {"actionId", "108004"},
                                                {"userId", 12345},
                                                {"userType", "3"},
                                                {"province", "990000"},
                                                {"city", "0571"},
                                                {"objectName", "数学 & 语文 + 1 = 2"},
                                                {"objectUrl", "https://lumesca.test/a?b=1&c=2+3"}});
    waitUntilIdle();

    // Batch 0 is the start event from launch(). It was accepted before the login event was queued,
    // so batch 1 holds a single record.
    ASSERT_EQ(collector.batchCount(), 2u);
    // The body is compared as raw bytes: keys in sorted order, no blanks between them, and no
    // percent-encoding, so "&", "+", "=" and the Chinese text stand as they are. Adding or
    // renaming a field in the record changes this literal.
    EXPECT_EQ(
        collector.batches()[1].body,
        "operArray=[{"
        R"json("actionId":"108004","appId":"108",)json"
        R"json("cardType":"mobileCountryCode:-mobileNetworkCode:-carrierName:","city":"0571",)json"
        R"json("k1":"appversion","k2":"IME","k3":"","k4":"","latitude":"","longitude":"","objectId":"",)json"
        R"json("objectName":"数学 & 语文 + 1 = 2","objectUrl":"https://lumesca.test/a?b=1&c=2+3",)json"
        R"json("operTime":"2016-05-04 21-07-09","operUserIp":"192.168.1.23","province":"990000",)json"
        R"json("termBrowser":"Safari","termManufacturer":"apple","termSystem":"iOS10.3",)json"
        R"json("termType":"iPhone 6 (A1549/A1586)","userId":"12345","userType":"3",)json"
        R"json("v1":"4.2.0","v2":"00112233445566778899aabbccddeeff00112233","v3":"","v4":""}])json");
    // Once everything has been accepted, the queue file itself is gone, not merely empty.
    EXPECT_FALSE(queueFileExists());
}

TEST_F(VTRExpressServiceTest, MessagesArePrintedOnlyWhileLoggingIsOn) {
    const CapturedLog log;
    launch();
    waitUntilIdle();
    EXPECT_EQ(log.lines(), std::vector<std::string>()) << "logging starts off";

    VTRExpressService::logFlags(1);
    const struct {
        CollectorReply reply;
        const char* message;
    } cases[] = {
        {CollectorReply::accepted("成功"), "VTRExpressSDK SUCCESS:成功"},
        {CollectorReply::refused("重复提交"), "VTRExpressSDK ERROR:重复提交"},
        {CollectorReply::object({{"desc", "ok"}}), "VTRExpressSDK SUCCESS:ok"},
        {CollectorReply::status(500, "down"), "VTRExpressSDK ERROR:down"},
        {CollectorReply::garbage("<html>"), "VTRExpressSDK ERROR:数据解析失败"},
    };
    // A reply object without a code counts as success and prints its desc. A failed status prints
    // the reply's body, and a reply that is not JSON prints a fixed text.
    for (const auto& expected : cases) {
        collector.answerNext(expected.reply);
        // Taking the count first shows that a reply prints exactly one line; comparing only the
        // last line would miss duplicates.
        const std::size_t before = log.lines().size();
        VTRExpressService::statisticsWithConfigure({{"appId", "108"}});
        waitUntilIdle();
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), before + 1) << expected.message;
        EXPECT_EQ(lines.back(), expected.message);
    }

    collector.answerAll(CollectorReply::array());
    launch();
    waitUntilIdle();
    EXPECT_EQ(log.lines().back(), "VTRExpressSDK SUCCESS:启动成功") << "an array reply prints nothing";

    VTRExpressService::logFlags(2);  // bit 0 alone counts
    const std::size_t before = log.lines().size();
    VTRExpressService::statisticsWithConfigure({{"appId", "108"}});
    waitUntilIdle();
    EXPECT_EQ(log.lines().size(), before);
}

TEST(VTREConfigurationTest, CollectorAddressIsHttpsWithPort9300UnlessGiven) {
    // Takes the variable out of the environment for this test, since a host set on the machine
    // would win over each row.
    const ScopedEnvironment noOverride("LUMESCA_STATISTICS_HOST", nullptr);
    const struct {
        const char* host;
        const char* address;
    } cases[] = {
        {"", "https://stats.lumesca.example:9300"},
        {"collector.lumesca.test", "https://collector.lumesca.test:9300"},
        {"127.0.0.1:40123", "https://127.0.0.1:40123"},
        {"[::1]", "https://[::1]:9300"},
        {"[::1]:8443", "https://[::1]:8443"},
    };
    // Port 9300 is added only where the host names none. Colons inside square brackets belong to
    // the IPv6 address, so "[::1]" still gets the port, while "[::1]:8443" keeps its own.
    for (const auto& expected : cases) {
        EXPECT_EQ(VTREConfiguration{.collectorHost = expected.host}.collectorBaseAddress(), expected.address)
            << expected.host;
    }
}

TEST(VTREConfigurationTest, EnvironmentOverridesTheConfiguredHost) {
    const ScopedEnvironment overridden("LUMESCA_STATISTICS_HOST", "127.0.0.1:5555");
    EXPECT_EQ(VTREConfiguration{.collectorHost = "collector.lumesca.test"}.collectorBaseAddress(),
              "https://127.0.0.1:5555");
    // Set on top of the first override. Locals are destroyed in reverse order, so this one ends
    // before `overridden` does.
    const ScopedEnvironment empty("LUMESCA_STATISTICS_HOST", "");
    EXPECT_EQ(VTREConfiguration{.collectorHost = "collector.lumesca.test"}.collectorBaseAddress(),
              "https://collector.lumesca.test:9300")
        << "an empty variable overrides nothing";
}

}  // namespace
}  // namespace vtre
