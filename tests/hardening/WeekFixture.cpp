/*
 * Runs the whole client against loopback servers and gives the test the means to drive it. SetUp
 * starts the school, registers its accounts with the chat server and points the configuration at
 * every server; launchAndLogIn then starts the app and goes through the login screen by touch.
 * After that, pass moves the manual clock, quiesce waits for the work to end, and parentSends with
 * storedCopiesOf follows a message from the broker to the database. The free functions at the end
 * measure the process's memory.
 */
#include "WeekFixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "SchoolGateway.h"
#include "SchoolSeed.h"
#include "account/LoginButton.h"
#include "account/LoginNewController.h"
#include "account/LoginTextView.h"
#include "api/HttpConnctionManager.h"
#include "chat/IMServerManager.h"
#include "foundation/ADTChatMessage.h"
#include "foundation/SqliteDataManager.h"
#include "foundation/sqliteADO.h"
#include "frame/MainTabBarViewController.h"
#include "halyard/VYMessageFrame.h"
#include "halyard/VYMessageText.h"
#include "homeschool/NewMsgManager.h"
#include "platform/net/HttpClient.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Finger.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "screens/IMServerManagerInterface.h"
#include "screens/LaunchImageView.h"
#include "screens/NewsDetailSharedResponder.h"
#include "support/AddressSanitizer.h"
#include "support/UiFixture.h"
#include "vtrexpress/VTRExpressService.h"

#ifdef LUMESCA_ADDRESS_SANITIZER
// The sanitizer runtime's count and profile of live allocations (GCC ships no header declaring them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(std::size_t topPercent, std::size_t mostContexts);
#endif

namespace lumesca::test {
namespace {

// The chat service knows every school account by the client's chat account: "1034_" and the user id.
constexpr const char* kWeekChatPrefix = "1034_";

// Searches depth first and returns the first controller that is a T or derives from it, starting
// with `from` itself. A null start gives null, so callers can pass a window's root without
// checking it.
template <class T>
std::shared_ptr<T> weekFindController(const std::shared_ptr<ui::ViewController>& from) {
    if (!from) {
        return nullptr;
    }
    if (auto found = std::dynamic_pointer_cast<T>(from)) {
        return found;
    }
    // A navigation controller's stack is searched before its child controllers. Finding nothing
    // there does not end the search, which goes on with the children below.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(from)) {
        for (const auto& child : navigation->viewControllers()) {
            if (auto found = weekFindController<T>(child)) {
                return found;
            }
        }
    }
    for (const auto& child : from->childViewControllers()) {
        if (auto found = weekFindController<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void WeekFixture::SetUp() {
    ChatKitFixture::SetUp();
    resetPlatformUiState();
    // A week of packets would otherwise be kept by the broker in this very process, and measured with it.
    broker.setRecording(false);
    std::string error;
    school_ = localstack::SchoolStore::open(schoolFolder_.path(), true, error);
    ASSERT_TRUE(school_) << error;
    localstack::serveSchoolGateway(servers.gateway, *school_);
    // User 5001 becomes chat account "1034_5001", which is kTeacherChatAccount, with 5001 as its
    // number. std::stoi throws on an id that does not start with a number, so the seed's ids must
    // be numeric.
    for (const auto& account : school_->accounts()) {
        chatServer.addAccountUser(kWeekChatPrefix + account.userId, std::stoi(account.userId));
    }
    // The statistics and chat addresses are added to the patch before it is installed, and the
    // managers are reset only after that, so that they start from the complete configuration.
    nlohmann::json configuration = servers.configPatch();
    configuration["servers"]["statisticsCollector"] = collector.hostAndPort();
    configuration["servers"]["chatHttp"] = chatServer.hostAndPort();
    configuration["servers"]["chatBroker"] = "127.0.0.1:" + std::to_string(broker.port());
    config_.emplace(configuration);
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    // This transport serves the HTTP client handed to the app delegate at launch. Each request
    // through it fails as a lost connection, so nothing sent that way leaves the process.
    scriptServer_->setHandler([](const net::HttpRequest&) {
        return net::HttpResponse::failure(net::HttpErrorKind::Connection, "no network");
    });
}

void WeekFixture::TearDown() {
    // A test can stop in the middle of an outage, so every server is brought back before the wait
    // for the uploads.
    setBrokerDown(false);
    setGatewayDown(false);
    collector.setOffline(false);
    // The statistics SDK's uploads must end while their collector and sandbox still exist.
    waitUntil([] { return vtre::VTRExpressService::isIdle(); });
    IMServerManagerInterface::installSharedInstance(nullptr);
    NewsDetailSharedResponder::install(nullptr);
    NewMsgManager::sharedInstance().endTimer();
    // The app goes before the managers it used are reset, and the configuration goes after them.
    delegate.reset();
    resetPlatformUiState();
    IMServerManager::resetSharedInstanceForTesting(nullptr);
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    config_.reset();
    ChatKitFixture::TearDown();
}

void WeekFixture::launchAndLogIn() {
    // What the launch picks up must be in place before deliverLaunch: the stored launch flag, the
    // chat manager over the fixture's own kit, and the delegate with the scripted client.
    os::UserDefaults::standard()->setObject("IS_FIRST_LAUNCH", "NOT_FIRST_LAUNCH");
    IMServerManager::resetSharedInstanceForTesting(kit);
    delegate = std::make_shared<AppDelegate>(std::make_shared<net::HttpClient>(scriptServer_));
    auto& application = ui::Application::shared();
    application.setDelegate(delegate);
    ASSERT_TRUE(application.deliverLaunch());
    // The launch image is timed on the manual clock, so waiting in real time would not end it.
    // Only after this step is the login screen expected.
    advance(LaunchImageView::kMinimumDisplaySeconds);
    const auto login = weekFindController<LoginNewController>(delegate->window()->rootViewController());
    ASSERT_TRUE(login);
    ui::Finger finger(delegate->window());
    ASSERT_TRUE(finger.type(login->accountView()->textField(), localstack::kSeedTeacherAccount));
    ASSERT_TRUE(finger.tap(login->confrimButton()));
    // The same button confirms first the account and then the password. The password must wait
    // until the account is verified, or the second tap would still belong to the first step.
    ASSERT_TRUE(driveUntil([&] { return login->isAccountVerified(); }));
    ASSERT_TRUE(finger.type(login->passwordView()->textField(), localstack::kSeedPassword));
    ASSERT_TRUE(finger.tap(login->confrimButton()));
    // The tab root and the chat connection come up independently, so the login counts as done only
    // when both are there.
    ASSERT_TRUE(driveUntil([&] { return tabRoot() != nullptr && chatConnected(); }));
    // From here on the run checks what the client keeps, not what the servers saw.
    servers.gateway.setRecording(false);
}

void WeekFixture::pass(double seconds, double step) {
    // The last step is cut to what is left: 700 seconds in steps of 300 advance by 300, 300 and
    // 100. `step` must be above zero, or the loop would not end; zero seconds do nothing.
    for (double passed = 0; passed < seconds; passed += step) {
        advance(std::min(step, seconds - passed));
        settle();
    }
}

bool WeekFixture::quiesce(const std::function<bool()>& done) {
    // All four conditions must hold in the same check, as one can lapse while another is awaited.
    // With the broker down chatConnected stays false, so this cannot succeed during an outage.
    return driveUntil([&] {
        return done() && vtre::VTRExpressService::isIdle() && chatConnected() &&
               broker.pendingFor(kTeacherChatAccount) == 0;
    });
}

bool WeekFixture::finishUploads() {
    return waitUntil([] { return vtre::VTRExpressService::isIdle(); });
}

void WeekFixture::parentSends(const std::string& text) {
    auto message = halyard::VYMessageText::initWithChatType_ToId_MessageText(0, kTeacherChatAccount, text);
    // The initializer takes only the recipient, so the sender is set separately. The topic below
    // names both, recipient first: "u/m/1034_5001/1034_6001".
    message->fromid = kParentChatAccount;
    const auto frame = halyard::VYMessageFrame::write(*message);
    ASSERT_TRUE(frame);
    broker.publishTo(kTeacherChatAccount,
                     std::string("u/m/") + kTeacherChatAccount + "/" + kParentChatAccount,
                     std::string(frame->begin(), frame->end()), 1);
}

// Returns a count, not a yes or no, so that the test can tell a lost message (0) from one stored
// twice (2).
std::size_t WeekFixture::storedCopiesOf(const std::string& text) const {
    std::size_t copies = 0;
    // A query without a result counts as no rows, which lets callers poll with this. value_or
    // returns a list by value, which the loop keeps alive; a reference into the temporary result
    // would dangle before C++23.
    for (const auto& row :
         sqliteADO::queryAllMessagesWithChatId(kParentChatAccount).value_or(ChatMessages{})) {
        copies += row->m_strMessageBody == text ? 1 : 0;
    }
    return copies;
}

void WeekFixture::setBrokerDown(bool down) {
    broker.setOffline(down);
}

void WeekFixture::setGatewayDown(bool down) {
    servers.gateway.setOffline(down);
}

// Searches anew on each call and gives null before the launch and while no tab root is up, which
// is how launchAndLogIn tells that the login has gone through.
std::shared_ptr<MainTabBarViewController> WeekFixture::tabRoot() const {
    if (!delegate || !delegate->window()) {
        return nullptr;
    }
    return weekFindController<MainTabBarViewController>(delegate->window()->rootViewController());
}

std::shared_ptr<ui::NavigationController> WeekFixture::rootNavigation() const {
    if (!delegate || !delegate->window()) {
        return nullptr;
    }
    // Unlike tabRoot, this looks at the window's root alone and does not search below it.
    return std::dynamic_pointer_cast<ui::NavigationController>(delegate->window()->rootViewController());
}

bool WeekFixture::chatConnected() {
    // Asks both ends, since after a cut one side may notice before the other, and also requires
    // that the session has had its first data.
    return IMServerManager::sharedInstance().isImLogined() && broker.isConnected(kTeacherChatAccount) &&
           !session->isWaitingForFirstData();
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The first two fields of statm are the total and the resident size, in pages: 25000 resident
    // pages of 4096 bytes make 102400000 bytes. If the file cannot be read, the result is 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::optional<std::size_t> liveHeapBytes() {
#ifdef LUMESCA_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    // Empty, not zero, so that the caller can tell "not measured" and compare resident memory
    // instead.
    return std::nullopt;
#endif
}

void printLiveHeapProfile() {
#ifdef LUMESCA_ADDRESS_SANITIZER
    // 100 percent asks for the whole live heap, not just its largest share; the second number
    // limits how many allocation stacks are printed.
    constexpr std::size_t kWeekProfileWhole = 100;
    constexpr std::size_t kWeekProfileSites = 400;
    __sanitizer_print_memory_profile(kWeekProfileWhole, kWeekProfileSites);
#endif
}

}  // namespace lumesca::test
