/*
 * Sets up the app for the city tests and gives them their helpers for faking server replies,
 * waiting, moving between screens and reading alerts. SetUp points the configuration at the
 * loopback servers, logs a teacher in and shows a plain home screen; TearDown takes this down with
 * the screens first. Tests register answers by command, act through the driver, then wait for
 * calls or settle before checking. Handlers stay on the gateway until another is registered for
 * the same command.
 */
#include "CityFixture.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/StringReplace.h"
#include "frame/AppDelegate.h"
#include "platform/os/Base64.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/sdk/WeChatApi.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void CityFixture::SetUp() {
    UiFixture::SetUp();
    // The loopback addresses go into the configuration before the connection manager is reset, so
    // that what is built afterwards sees them.
    config_.emplace(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    replies_.emplace();
    app = std::make_shared<AppDelegate>();
    ui::Application::shared().setDelegate(app);
    sdk::WeChatApi::shared().registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
    logInAs("1");
    home = ui::make<ui::ViewController>();
    home->setTitle("home");
    navigation = ui::make<ui::NavigationController>(home);
    driver = std::make_unique<UiDriver>(navigation);
}

void CityFixture::TearDown() {
    // The screens are released while the configuration and the reply fence are still in place, and
    // the base is torn down last.
    driver.reset();
    navigation.reset();
    home.reset();
    ui::Application::shared().setDelegate(nullptr);
    replies_.reset();
    config_.reset();
    UiFixture::TearDown();
}

// Can be called again within a test to change the user. The token is stored both in the login
// record and under its own key, with the same value, "token-1001".
void CityFixture::logInAs(const std::string& userType, std::optional<nlohmann::json> schoolType) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kUserId}, {"token", std::string("token-") + kUserId}, {"userType", userType}}));
    GlobalData::saveToDisk_forKey(std::string("token-") + kUserId, GlobalData::kTokenKey);
    const auto defaults = os::UserDefaults::standard();
    defaults->setObject("cityid", kCityId);
    defaults->setObject("cityname", "杭州");
    if (schoolType) {
        defaults->setObject(KEY_SCHOOLTYPE, *schoolType);
    } else {
        // Removing the key keeps a school type from an earlier login from leaking into this one.
        defaults->removeObjectForKey(KEY_SCHOOLTYPE);
    }
}

void CityFixture::answer(const std::string& command, const nlohmann::json& body) {
    // The body is captured by value, because the handler runs later, when the caller's temporary
    // JSON is gone.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

void CityFixture::answerWith(const std::string& command, std::function<nlohmann::json(const ServerCall&)> reply) {
    // Here the body is worked out for each call, so it can depend on the request, such as its page
    // number.
    servers.gateway.onCommand(command, [reply = std::move(reply)](const ServerCall& call) {
        return ServerReply::encrypted(reply(call));
    });
}

void CityFixture::answerHeld(const std::string& command, const nlohmann::json& body, std::shared_ptr<ReplyGate> gate) {
    servers.gateway.onCommand(command, [body, gate](const ServerCall&) {
        auto reply = ServerReply::encrypted(body);
        reply.gate = gate;
        return reply;
    });
}

std::vector<ServerCall> CityFixture::calls(const std::string& command) const {
    std::vector<ServerCall> found;
    for (auto& call : servers.gateway.calls()) {
        if (call.command == command) {
            found.push_back(std::move(call));
        }
    }
    return found;
}

std::vector<std::string> CityFixture::fieldOfCalls(const std::string& command, const std::string& field) const {
    std::vector<std::string> values;
    for (const auto& call : calls(command)) {
        values.push_back(call.field(field).value_or("<none>"));
    }
    return values;
}

bool CityFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool CityFixture::waitForCalls(const std::string& command, std::size_t count) {
    // Earlier calls count too, and more than `count` also satisfies it. To prove an exact number,
    // call settle afterwards and compare.
    return waitUntil([&] { return calls(command).size() >= count; });
}

void CityFixture::settle() {
    EXPECT_TRUE(replies_->waitForEveryReply()) << "a reply never came back";
}

void CityFixture::push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    driver->runPending();
}

std::shared_ptr<ui::ViewController> CityFixture::top() const {
    return navigation->topViewController();
}

std::size_t CityFixture::depth() const {
    return navigation->viewControllers().size();
}

void CityFixture::popTop() {
    navigation->popViewController(false);
    driver->advance(1);
}

// The text is read before the button is pressed. Only a plain AlertView adds its message, so any
// other alert gives its title and a bare slash, as in "title/".
std::string CityFixture::takeAlert() {
    const auto alert = driver->visibleAlert();
    if (!alert) {
        return "none";
    }
    std::string text = alert->title() + "/";
    if (const auto plain = std::dynamic_pointer_cast<ui::AlertView>(alert)) {
        text += plain->message();
    }
    alert->pressButton(0);
    driver->advance(1);
    return text;
}

bool CityFixture::weChatAnswers(int code) {
    sdk::WeChatResponse response;
    response.errCode = code;
    // The answer takes the way of a real return, as an address opened in the app, so the app
    // delegate's routing is tested with it. The result tells whether the address was handled.
    return ui::Application::shared().deliverOpenURL(sdk::WeChatApi::shared().returnURL(response));
}

std::optional<std::string> CityFixture::decryptedParam(const std::string& address) {
    const auto at = address.find("?param=");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::string param = address.substr(at + 7);
    // "+" is the one character the address escapes, and it has to be restored before the Base64
    // text can be decoded. Undecodable or undecryptable text gives nothing, just like a missing
    // param.
    StringReplace::replaceEverywhere(param, "%2B", "+");
    const auto cipherText = os::base64Decode(param);
    if (!cipherText) {
        return std::nullopt;
    }
    const auto keys = Config::shared().crypto();
    const auto plain = cipher::tripleDesCbc(
        cipher::Direction::Decrypt,
        ByteView(reinterpret_cast<const std::uint8_t*>(cipherText->data()), cipherText->size()), keys.adsKey, keys.iv);
    if (!plain) {
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

nlohmann::json CityFixture::good(const std::string& key, nlohmann::json list) {
    return {{"result", "1"}, {key, std::move(list)}};
}

nlohmann::json CityFixture::records(int count, int first, const std::string& prefix) {
    auto list = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", first + i}, {"name", prefix + std::to_string(first + i)}});
    }
    return list;
}

}  // namespace lumesca::test
