/*
 * Gives the campaign tests a fresh start and the steps they share: logging in, moving the clock,
 * scripting gateway replies and waiting on the main loop. SetUp points the configuration at the
 * loopback servers and resets three singletons; TearDown resets the same three and reloads the
 * configuration, so no campaign state passes from one test to the next.
 */
#include "CampaignFixture.h"

#include "api/HttpConnctionManager.h"
#include "campaigns/ActivityDataModal.h"
#include "campaigns/MainEventManager.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/DateExtensions.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void CampaignFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    MainEventManager::resetForTesting();
    ActivityDataModal::resetForTesting();
}

void CampaignFixture::TearDown() {
    MainEventManager::resetForTesting();
    ActivityDataModal::resetForTesting();
    HttpConnctionManager::resetForTesting();
    Config::shared().reload();
    UiFixture::TearDown();
}

void CampaignFixture::logInAs(const std::string& userId, const std::string& userName) {
    AccountScope::end();  // as every login does first
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", "1"}, {"userName", userName}}));
    // The token is kept both in the login record and under its own key, and the two must match.
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
}

void CampaignFixture::setNow(const std::string& localTime) {
    const auto moment = DateExtensions::dateWithString(localTime);
    // A text that does not parse ends this helper and leaves the clock where it was.
    ASSERT_TRUE(moment) << localTime;
    clock().set(*moment);
}

void CampaignFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    replyOnGateway(command, ServerReply::encrypted(body));
}

void CampaignFixture::replyOnGateway(const std::string& command, ServerReply reply) {
    // The reply is captured by value because the handler outlives this call and may answer many
    // times.
    servers.gateway.onCommand(command, [reply](const ServerCall&) { return reply; });
}

std::size_t CampaignFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        count += call.command == command ? 1 : 0;
    }
    return count;
}

bool CampaignFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

}  // namespace lumesca::test
