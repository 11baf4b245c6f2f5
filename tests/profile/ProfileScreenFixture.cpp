#include "ProfileScreenFixture.h"

#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace lumesca::test {
namespace {

ProfileChatStandIn* installedProfileChat = nullptr;

}  // namespace

void ProfileScreenFixture::SetUp() {
    ExperienceGatewayFixture::SetUp();
    NewMsgManager::sharedInstance().endTimer();
    installedProfileChat = chat.get();
    IMServerManagerInterface::installSharedInstance(
        []() -> IMServerManagerInterface& { return *installedProfileChat; });
    loginScreen = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(loginScreen);
    driver.setRoot(navigation);
}

void ProfileScreenFixture::TearDown() {
    driver.setRoot(nullptr);
    runPending();
    IMServerManagerInterface::installSharedInstance(nullptr);
    installedProfileChat = nullptr;
    NewMsgManager::sharedInstance().endTimer();
    ExperienceGatewayFixture::TearDown();
}

void ProfileScreenFixture::storeUser(const std::string& userType, const nlohmann::json& extra) {
    nlohmann::json record{
        {"userId", "5001"}, {"token", "token-5001"}, {"userType", userType}, {"userName", "王老师"}};
    // Keys in `extra` overwrite the defaults, so passing "userName" replaces the name above.
    record.update(extra);
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(record));
    GlobalData::saveToDisk_forKey("token-5001", GlobalData::kTokenKey);
    os::UserDefaults::standard()->setObject("KEY_LOGIN_ROLE", userType);
    os::UserDefaults::standard()->setObject("account", "13800000000");
}

void ProfileScreenFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

std::size_t ProfileScreenFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        count += call.command == command ? 1 : 0;
    }
    return count;
}

bool ProfileScreenFixture::waitForGatewayCalls(const std::string& command, std::size_t count) {
    // Extra calls also satisfy the wait; a test that needs an exact number has to compare
    // gatewayCalls itself.
    return waitUntil([&] { return gatewayCalls(command) >= count; });
}

void ProfileScreenFixture::show(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    runPending();
}

}  // namespace lumesca::test
