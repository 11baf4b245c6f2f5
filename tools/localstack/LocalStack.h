#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SchoolFiles.h"
#include "SchoolStore.h"
#include "StackFaults.h"
#include "StackTable.h"
#include "support/LoopbackApiServer.h"
#include "support/LoopbackBroker.h"
#include "support/LoopbackChatServer.h"
#include "support/StatisticsCollector.h"

namespace lumesca::localstack {

// Every server the client talks to, on 127.0.0.1, serving the school kept in the data folder: the gateway and
// the other API hosts, the chat HTTP calls and the chat broker, and the statistics collector. Listening from
// construction until destruction.
class LocalStack {
  public:
    static constexpr const char* kConfigFileName = "lumesca-config.json";
    static constexpr const char* kAuthorityFileName = "ca.pem";

    // Throws std::runtime_error when a server cannot listen (the gateway's port taken), or when the school's
    // files or feed cannot be prepared in `dataFolder`.
    // Every request no row of the stack answers is named on `log`.
    LocalStack(SchoolStore& store, int gatewayPort, const std::filesystem::path& dataFolder, StackLog log = {});

    // The client's configuration for these servers: {"servers": {role: "127.0.0.1:port", ...}}.
    nlohmann::json clientConfiguration() const;

    // Writes the configuration and the certificate authority's PEM into `folder`, each under a temporary name
    // renamed into place. False, with `error` set, when either cannot be written.
    bool writeClientFiles(const std::filesystem::path& folder, std::string& error) const;

    // From now on every server meets the plan's faults, and each chat client's link is cut at the plan's
    // chat rate, drawn from its seed.
    void misbehave(const std::shared_ptr<StackFaultPlan>& plan);

    // The rows every server answers from.
    const StackTable& table() const { return *table_; }
    // The HTTP servers, where a caller builds an address on one of them.
    const test::LoopbackApiServers& apiServers() const { return apiServers_; }

  private:
    std::vector<std::pair<StackHost, test::LoopbackApiServer*>> servers();

    // Before the servers, so it outlives their threads.
    std::unique_ptr<SchoolFiles> files_;
    // Shared with the servers' handlers, which hold it until the servers stop.
    std::shared_ptr<const StackTable> table_;
    test::LoopbackApiServers apiServers_;
    test::LoopbackBroker broker_;
    // After the broker, so it stops, and with it the logins it tells the broker of, before the broker goes.
    test::LoopbackChatServer chat_{&broker_};
    test::StatisticsCollector statistics_;
};

}  // namespace lumesca::localstack
