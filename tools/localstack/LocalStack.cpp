/*
 * Brings up a whole school service on local servers for a client to talk to: the API hosts share
 * one reply table, and a message broker, a chat server and a statistics collector run beside them.
 * Construction sets them up from the store and the data folder. After that the servers can be
 * given faults, and the client's configuration, with the addresses of the running servers, can be
 * written to a folder.
 */
#include "LocalStack.h"

#include <stdexcept>

#include "ChatMailbox.h"
#include "ClassChatGroups.h"
#include "ClassFeed.h"
#include "SchoolFiles.h"
#include "StackRows.h"
#include "platform/os/Files.h"
#include "support/TestCertificateAuthority.h"

namespace lumesca::localstack {
namespace {

// The chat service knows every school account by the client's chat account: "1034_" and the user id.
constexpr const char* kLocalStackChatAccountPrefix = "1034_";
// The configuration's names of the servers beside the API hosts.
constexpr std::string_view kChatHttpName = "chatHttp";
// Like the chat server's name, this is both a key of the client's configuration and the server
// name a fault plan sees, so a change affects both.
constexpr std::string_view kStatisticsCollectorName = "statisticsCollector";

}  // namespace

LocalStack::LocalStack(SchoolStore& store, int gatewayPort, const std::filesystem::path& dataFolder, StackLog log)
    : files_(std::make_unique<SchoolFiles>(dataFolder)), apiServers_(gatewayPort) {
    std::string error;
    if (!files_->prepare(error) || !ClassFeed::keepSeedPictures(*files_, error)) {
        throw std::runtime_error(error);
    }
    // Built once the servers exist, because the file host's address goes into it. The hosts share
    // this one const table.
    table_ = std::make_shared<const StackTable>(
        everyStackRow(), StackSchool{store, files_.get(), "https://" + apiServers_.fileHost.hostAndPort()},
        std::move(log));
    for (const auto& [host, server] : servers()) {
        serveStackTable(*server, host, table_);
    }
    ChatMailbox(store).serve(broker_);
    registerClassChatGroups(store, broker_);
    for (const auto& account : store.accounts()) {
        // User 6002 becomes "1034_6002" with the number 6002. stoi throws on an id that does not
        // start with a number, which would end construction.
        chat_.addAccountUser(kLocalStackChatAccountPrefix + account.userId, std::stoi(account.userId));
    }
}

// The pointers lead into apiServers_ and own nothing. Both the constructor and misbehave walk this
// list, so a host left out of it would get neither replies nor faults from them.
std::vector<std::pair<StackHost, test::LoopbackApiServer*>> LocalStack::servers() {
    return {{StackHost::Gateway, &apiServers_.gateway},
            {StackHost::ApiServer, &apiServers_.apiServer},
            {StackHost::LegacyInterfaces, &apiServers_.legacyInterfaces},
            {StackHost::ClassSpace, &apiServers_.classSpace},
            {StackHost::FileHost, &apiServers_.fileHost},
            {StackHost::OnlineChat, &apiServers_.onlineChat},
            {StackHost::AppStoreLookup, &apiServers_.appStoreLookup},
            {StackHost::Downloads, &apiServers_.downloads},
            {StackHost::ClassSpaceMedia, &apiServers_.classSpaceMedia},
            {StackHost::WebPages, &apiServers_.webPages}};
}

void LocalStack::misbehave(const std::shared_ptr<StackFaultPlan>& plan) {
    // The closures share ownership of the plan, so it lives as long as a server may ask it. The
    // server name is kept as a view and must outlast the closure.
    const auto picker = [plan](std::string_view server) {
        return
            [plan, server](const test::LoopbackRequest& request) { return plan->faultFor(server, request); };
    };
    for (const auto& [host, server] : servers()) {
        server->setFaults(picker(stackHostName(host)));
    }
    chat_.setFaults(picker(kChatHttpName));
    statistics_.setFaults(picker(kStatisticsCollectorName));
    broker_.setDrops([plan](const std::string& clientId, std::uint8_t packetType) {
        return plan->chatCutFor(clientId, packetType);
    });
}

nlohmann::json LocalStack::clientConfiguration() const {
    nlohmann::json configuration = apiServers_.configPatch();
    auto& servers = configuration["servers"];
    servers[std::string(kStatisticsCollectorName)] = statistics_.hostAndPort();
    servers[std::string(kChatHttpName)] = chat_.hostAndPort();
    servers["chatBroker"] = "127.0.0.1:" + std::to_string(broker_.port());
    // The carrier's provincial pages (the class-network introduction) are served beside the service's own.
    servers["provincialWeb"] = apiServers_.webPages.hostAndPort();
    return configuration;
}

bool LocalStack::writeClientFiles(const std::filesystem::path& folder, std::string& error) const {
    // Read before the first write, so an unreadable authority leaves the folder untouched. If the
    // second file fails, the configuration already written stays.
    const auto authority = os::readFile(test::TestCertificateAuthority::shared().certificateFile());
    if (!authority) {
        error = "cannot read the certificate authority";
        return false;
    }
    for (const auto& [name, content] :
         {std::pair{kConfigFileName, clientConfiguration().dump(2) + "\n"}, std::pair{kAuthorityFileName, *authority}}) {
        if (!os::writeFileAtomically(folder / name, content)) {
            error = "cannot write " + (folder / name).string();
            return false;
        }
    }
    return true;
}

}  // namespace lumesca::localstack
