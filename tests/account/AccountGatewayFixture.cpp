#include "AccountGatewayFixture.h"

#include <algorithm>

#include "account/RegisterModel.h"
#include "account/SkolvaProviceHelper.h"
#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/UserDefaults.h"
#include "support/RealTimeWait.h"
#include "support/SecretWalk.h"

namespace lumesca::test {

void AccountGatewayFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    RegisterModel::resetForTesting();
    SkolvaProviceHelper::shareHelper().resetForTesting();
}

void AccountGatewayFixture::TearDown() {
    SqliteDataManager::resetSharedInstance();
    HttpConnctionManager::resetForTesting();
    RegisterModel::resetForTesting();
    SkolvaProviceHelper::shareHelper().resetForTesting();
    Config::shared().reload();
    UiFixture::TearDown();
}

void AccountGatewayFixture::logInAs(const std::string& account, const std::string& userId) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", "2"}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
    os::UserDefaults::standard()->setObject("account", account);
}

void AccountGatewayFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

bool AccountGatewayFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

std::size_t AccountGatewayFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        count += call.command == command ? 1 : 0;
    }
    return count;
}

bool AccountGatewayFixture::waitForGatewayCalls(const std::string& command, std::size_t count) {
    return waitUntil([&] { return gatewayCalls(command) >= count; });
}

std::vector<std::string> AccountGatewayFixture::filesHolding(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& finding : walkSandboxForSecrets(home(), SecretWalk{{{"the text", text}}, {}})) {
        if (std::ranges::find(found, finding.file.string()) == found.end()) {
            found.push_back(finding.file.string());
        }
    }
    return found;
}

}  // namespace lumesca::test
