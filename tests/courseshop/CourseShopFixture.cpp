#include "CourseShopFixture.h"

#include "api/HttpConnctionManager.h"
#include "courseshop/CourseShopScreenEntry.h"
#include "courseshop/KXDBManager.h"
#include "foundation/Bytes.h"
#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Base64.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "screens/VideoPlayerEntry.h"
#include "screens/WebUserAgent.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

// Notes each request to play instead of playing it. The list belongs to the fixture, which has to
// outlive the player.
class CoursePlayerStandIn : public ui::ViewController, public VideoPlayerEntry {
  public:
    explicit CoursePlayerStandIn(std::vector<CoursePlay>& plays) : plays_(plays) {}
    void presentFromViewController_withTitle_url(const std::shared_ptr<ui::ViewController>& presenter,
                                                 const std::optional<std::string>& title,
                                                 const std::string& url) override {
        plays_.push_back({presenter, title, url});
    }

  private:
    std::vector<CoursePlay>& plays_;
};

// A screen of the shop's other half, titled with its class name and the arguments it was handed.
class CourseScreenStandIn : public ui::ViewController, public CourseShopScreenEntry {
  public:
    // Appends to the title the factory has already set, so that step must come first:
    // "KXMutiViewController" opened with "12" and "4" ends up as "KXMutiViewController 12,4".
    void initWithResId_type(const std::string& resId, const std::string& type) override {
        setTitle(title() + " " + resId + "," + type);
    }
};

}  // namespace

void CourseShopFixture::SetUp() {
    UiFixture::SetUp();
    // The servers' settings go in before the connection manager is reset, so nothing set up from
    // here on reads the unpatched ones.
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    // Created here and dropped in TearDown, after the last reply has been waited for.
    replies_.emplace();
    KXDBManager::resetForTesting();
    WebUserAgent::registerDefault();
    logInAs(kUserId);
    standIns_.push_back(std::make_unique<ScopedClassRegistration>(
        "IJKPlayerController", [this] { return ui::make<CoursePlayerStandIn>(plays); }));
    for (const char* name :
         {"KXMyBoughtVC", "KXMyBagMainVC", "KXMutiViewController", "LastTopicViewController",
          "ComboMainViewController", "KXCourseFreeViewController"}) {
        // The name is captured as a pointer, which stays valid after the loop because it points to
        // a string literal. The factory notes every screen it makes, in order.
        standIns_.push_back(std::make_unique<ScopedClassRegistration>(name, [this, name] {
            standInsMade.emplace_back(name);
            auto screen = ui::make<CourseScreenStandIn>();
            screen->setTitle(name);
            return screen;
        }));
    }
    home = ui::make<ui::ViewController>();
    home->setTitle("home");
    navigation = ui::make<ui::NavigationController>(home);
    driver = std::make_unique<UiDriver>(navigation);
}

void CourseShopFixture::TearDown() {
    // The driver works on the navigation stack, so it goes first, followed by the stack and the
    // home screen.
    driver.reset();
    navigation.reset();
    home.reset();
    // Let go of what the screens left on the main loop before the servers and stand-ins go.
    os::RunLoop::main().advance(60);
    standIns_.clear();
    KXDBManager::resetForTesting();
    // Every exchange under way is answered before the test goes: a server thread still running a handler the
    // test set would reach into a test object half destroyed.
    EXPECT_TRUE(replies_->waitForEveryReply());
    // The check above is an EXPECT because a fatal one would return at once and leave the merged
    // settings and the base fixture's state behind.
    replies_.reset();
    Config::shared().reload();
    UiFixture::TearDown();
}

// Login state lives in three places that have to agree: the user record, the token saved on its
// own and the visitor flag. User "1001" gets "token-1001" in both token places. If the record
// cannot be written, the ASSERT leaves this helper but not its caller.
void CourseShopFixture::logInAs(const std::string& userId, bool visitor) {
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", "3"}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
    LoginUserUtil::setIsVisitor(visitor);
}

void CourseShopFixture::answer(const std::string& command, const nlohmann::json& body) {
    // The body is copied into the handler, which runs after this call has returned, and every call
    // of the command gets the same answer.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

// Computes the answer from the request. The function runs on a server thread, so anything it
// shares with the test needs its own guarding.
void CourseShopFixture::answerWith(const std::string& command,
                                   std::function<nlohmann::json(const ServerCall&)> reply) {
    servers.gateway.onCommand(command, [reply = std::move(reply)](const ServerCall& call) {
        return ServerReply::encrypted(reply(call));
    });
}

// Filters the gateway's log and keeps its order. The result is a snapshot that does not grow with
// later calls.
std::vector<ServerCall> CourseShopFixture::calls(const std::string& command) const {
    std::vector<ServerCall> found;
    for (auto& call : servers.gateway.calls()) {
        if (call.command == command) {
            found.push_back(std::move(call));
        }
    }
    return found;
}

bool CourseShopFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool CourseShopFixture::waitForEveryReply() {
    return replies_->waitForEveryReply();
}

bool CourseShopFixture::waitForCalls(const std::string& command, std::size_t count) {
    // The count covers the whole log, not just calls since the last wait: after two calls, waiting
    // for one more means passing 3. Extra calls also satisfy it, so an exact number has to be
    // checked with calls().
    return waitUntil([&] { return calls(command).size() >= count; });
}

bool CourseShopFixture::waitForText(const std::string& text) {
    return waitUntil([&] { return driver->findByText(text) != nullptr; });
}

// Undoes the page address's "extend" value in the reverse order of its making: cut out,
// percent-decode, base64-decode, decrypt. Failures come back as words, so a failed comparison
// shows how far it got.
std::string CourseShopFixture::extendOf(const std::string& pageUrl) {
    const auto start = pageUrl.find("extend=");
    if (start == std::string::npos) {
        return "no extend";
    }
    // The 7 is the length of "extend=". In "p?extend=aB%3D&x=1" start is 2 and the '&' is at 14,
    // so 14 - 2 - 7 = 5 characters remain, "aB%3D". Without a later '&' the length is huge and
    // substr stops at the end of the text.
    const std::string escaped = pageUrl.substr(start + 7, pageUrl.find('&', start) - start - 7);
    std::string base64;
    for (std::size_t index = 0; index < escaped.size(); ++index) {
        // "%3D" becomes '=' and the index skips its two digits. A '%' with fewer than two
        // characters after it is copied as it stands, and so is '+', which is a base64 character
        // and must not turn into a space.
        if (escaped[index] == '%' && index + 2 < escaped.size()) {
            base64.push_back(static_cast<char>(std::stoi(escaped.substr(index + 1, 2), nullptr, 16)));
            index += 2;
        } else {
            base64.push_back(escaped[index]);
        }
    }
    const auto cipherText = os::base64Decode(base64);
    const auto crypto = Config::shared().crypto();
    // Bad base64 and a failed decryption both leave plain empty and share one answer.
    const auto plain = cipherText ? cipher::tripleDesCbc(cipher::Direction::Decrypt, bytesOf(*cipherText),
                                                         crypto.adsKey, crypto.iv)
                                  : std::nullopt;
    return plain ? std::string(textOf(*plain)) : "undecryptable";
}

void CourseShopFixture::push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    // Runs the work the push has queued, so the caller finds the screen in place.
    driver->runPending();
}

std::shared_ptr<ui::ViewController> CourseShopFixture::top() const {
    return navigation->topViewController();
}

// The home screen counts too, so one pushed screen makes 2.
std::size_t CourseShopFixture::depth() const {
    return navigation->viewControllers().size();
}

}  // namespace lumesca::test
