#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RealTimeWait.h"
#include "support/SandboxFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/StatisticsCollector.h"
#include "support/TestCertificateAuthority.h"
#include "vtrexpress/VTREQueueFile.h"

namespace vtre {

// A temporary sandbox, the manual clock, and the statistics collector on loopback, whose certificate
// authority clients made from now on trust.
class CollectorFixture : public lumesca::test::SandboxClockFixture {
  protected:
    std::string collectorAddress() const { return "https://" + collector.hostAndPort(); }

    void waitFor(const std::function<bool()>& done, const char* what) {
        EXPECT_TRUE(lumesca::test::runMainLoopUntil(done)) << "gave up waiting for " << what;
    }
    void waitForBatches(std::size_t count) {
        waitFor([&] { return collector.batchCount() >= count; }, "the collector's batches");
    }

    static nlohmann::json queuedEvents() { return nlohmann::json(VTREQueueFile::inCaches().readEvents()); }
    static bool queueFileExists() { return std::filesystem::exists(VTREQueueFile::inCaches().path()); }

    nlohmann::json batchEvents(std::size_t index) const {
        const auto batches = collector.batches();
        return index < batches.size() ? batches[index].events : nlohmann::json();
    }

  private:
    // A developer's own setting must not decide what the SDK trusts or where it sends.
    lumesca::test::ScopedEnvironment trust_{
        "LUMESCA_CA_FILE", lumesca::test::TestCertificateAuthority::shared().certificateFile().c_str()};
    lumesca::test::ScopedEnvironment noHostOverride_{"LUMESCA_STATISTICS_HOST", nullptr};

  protected:
    lumesca::test::StatisticsCollector collector;
};

}  // namespace vtre
