#include "LocalStack.h"

#include <stdexcept>

#include "ChatHistory.h"
#include "ClassFeed.h"
#include "ClassFeedHost.h"
#include "SchoolBag.h"
#include "SchoolCatalogue.h"
#include "SchoolFileHost.h"
#include "SchoolFiles.h"
#include "SchoolGateway.h"
#include "SchoolHomework.h"
#include "SchoolLibrary.h"
#include "SchoolRecipients.h"
#include "SchoolReports.h"
#include "platform/os/Files.h"
#include "support/TestCertificateAuthority.h"

namespace lumesca::localstack {
namespace {

// The chat service knows every school account by the client's chat account: "1034_" and the user id.
constexpr const char* kLocalStackChatAccountPrefix = "1034_";

}  // namespace

LocalStack::LocalStack(SchoolStore& store, int gatewayPort, const std::filesystem::path& dataFolder)
    : apiServers_(gatewayPort) {
    serveSchoolGateway(apiServers_.gateway, store);
    serveSchoolHomework(apiServers_.gateway, store);
    serveSchoolCatalogue(apiServers_.gateway, store);
    serveSchoolLibrary(apiServers_.gateway, store);
    serveSchoolReports(apiServers_.gateway, store);
    serveSchoolBag(apiServers_.gateway, store);
    auto files = std::make_shared<SchoolFiles>(dataFolder);
    auto feed = std::make_shared<ClassFeed>(store);
    ChatHistory chatHistory(store);
    std::string error;
    if (!files->prepare(error) || !ClassFeed::keepSeedPictures(*files, error)) {
        throw std::runtime_error(error);
    }
    serveSchoolRecipients(apiServers_.gateway, store);
    serveSchoolFiles(apiServers_, files, store);
    serveClassFeed(apiServers_.gateway, std::move(feed), store);
    auto frames = chatHistory.framesByReceiver();
    if (!frames) {
        throw std::runtime_error("cannot make the chat history's messages");
    }
    serveChatHistory(chat_, broker_, std::move(*frames));
    for (const auto& account : store.accounts()) {
        chat_.addAccountUser(kLocalStackChatAccountPrefix + account.userId, std::stoi(account.userId));
    }
}

nlohmann::json LocalStack::clientConfiguration() const {
    nlohmann::json configuration = apiServers_.configPatch();
    auto& servers = configuration["servers"];
    servers["statisticsCollector"] = statistics_.hostAndPort();
    servers["chatHttp"] = chat_.hostAndPort();
    servers["chatBroker"] = "127.0.0.1:" + std::to_string(broker_.port());
    return configuration;
}

bool LocalStack::writeClientFiles(const std::filesystem::path& folder, std::string& error) const {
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
