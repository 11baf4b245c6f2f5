/*
 * Gives the app centre tests a fresh navigation stack, a logged-in user and a gateway whose
 * answers they set per command. SetUp points the configuration at the test servers and starts from
 * a home screen; TearDown undoes this in reverse, so no state passes to the next test. Tests
 * prepare a reply, push a screen, act on it through the driver and then read back the recorded
 * calls.
 */
#include "AppCentreFixture.h"

#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void AppCentreFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    // Registers a plain screen under the course shop's class name, so code that opens it by name
    // finds one. The title lets tests recognise it on top.
    courseShop_ = std::make_unique<ScopedClassRegistration>(kCourseShopClass, [] {
        auto screen = ui::make<ui::ViewController>();
        screen->setTitle(kCourseShopClass);
        return screen;
    });
    home = ui::make<ui::ViewController>();
    home->setTitle("home");
    navigation = ui::make<ui::NavigationController>(home);
    driver = std::make_unique<UiDriver>(navigation);
}

void AppCentreFixture::TearDown() {
    // The driver was built on the navigation controller, so it is released first.
    driver.reset();
    navigation.reset();
    home.reset();
    courseShop_.reset();
    HttpConnctionManager::resetForTesting();
    // Reloading drops the values merged in SetUp.
    Config::shared().reload();
    UiFixture::TearDown();
}

void AppCentreFixture::logInAs(const std::string& userType, const std::string& userId) {
    // A failed ASSERT leaves this helper but not the test that called it. The token is derived
    // from the id: user 2002 gets "token-2002", stored both in the user record and under the token
    // key.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", userType}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
}

void AppCentreFixture::answer(const std::string& command, const nlohmann::json& body) {
    // The body is copied into the handler, so it outlives the caller's value and serves repeated
    // calls.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

void AppCentreFixture::answerWith(const std::string& command,
                                  std::function<nlohmann::json(const ServerCall&)> reply) {
    servers.gateway.onCommand(command, [reply = std::move(reply)](const ServerCall& call) {
        return ServerReply::encrypted(reply(call));
    });
}

std::vector<ServerCall> AppCentreFixture::calls(const std::string& command) const {
    std::vector<ServerCall> found;
    for (auto& call : servers.gateway.calls()) {
        if (call.command == command) {
            found.push_back(std::move(call));
        }
    }
    return found;
}

bool AppCentreFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool AppCentreFixture::waitForCalls(const std::string& command, std::size_t count) {
    // At least count calls are enough, so a test that needs an exact number must check it
    // separately.
    return waitUntil([&] { return calls(command).size() >= count; });
}

nlohmann::json AppCentreFixture::goodReply(nlohmann::json apps) {
    return {{"result", "1"}, {"msg", "成功"}, {"data", std::move(apps)}};
}

nlohmann::json AppCentreFixture::app(int id, nlohmann::json fields) {
    nlohmann::json record{{"id", id}, {"name", "应用" + std::to_string(id)}, {"inapp_mode", 0}, {"type", 1}};
    // Given fields replace defaults of the same name; null is accepted and changes nothing.
    if (fields.is_object()) {
        record.update(fields);
    }
    return record;
}

nlohmann::json AppCentreFixture::apps(int count, nlohmann::json fields) {
    auto list = nlohmann::json::array();
    for (int index = 0; index < count; ++index) {
        // Ids run from 5000, so three apps get 5000, 5001 and 5002.
        list.push_back(app(5000 + index, fields));
    }
    return list;
}

void AppCentreFixture::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Pushed without animation, and the queued work is run before returning, so the caller finds
    // the screen in place.
    navigation->pushViewController(screen, false);
    driver->runPending();
}

std::shared_ptr<ui::ViewController> AppCentreFixture::top() const {
    return navigation->topViewController();
}

std::size_t AppCentreFixture::depth() const {
    return navigation->viewControllers().size();
}

}  // namespace lumesca::test
