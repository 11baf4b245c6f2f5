/*
 * Points the app's configuration at the loopback servers and drops the HTTP manager's state around
 * each test, so no test starts with the previous one's connections or addresses.
 */
#include "ExperienceGatewayFixture.h"

#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void ExperienceGatewayFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
}

void ExperienceGatewayFixture::TearDown() {
    HttpConnctionManager::resetForTesting();
    Config::shared().reload();
    UiFixture::TearDown();
}

void ExperienceGatewayFixture::logInAs(const std::string& userType, const std::string& userId) {
    // A failed assertion returns from this helper only, so the calling test carries on without the
    // token being saved.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", userType}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
}

bool ExperienceGatewayFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

}  // namespace lumesca::test
