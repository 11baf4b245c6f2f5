/*
 * Runs real screens against loopback servers and lets a test decide when one change command is
 * answered. Set-up points the client's configuration at those servers, drops what earlier tests
 * left and builds a navigation stack with its driver. A test calls holdAnswer before the command
 * is sent, drives the screens, then calls letAnswerGo. Replies are made on server threads, so the
 * gate and the taken flag are shared objects, and tear-down waits for every exchange before the
 * rest is destroyed.
 */
#include "ChangeAnswerFixture.h"

#include "api/HttpConnctionManager.h"
#include "courseshop/KXDBManager.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "platform/os/RunLoop.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void ChangeAnswerFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    replies_.emplace();
    os::UserDefaults::resetAll();
    KXDBManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    // Each test starts as a fresh login: nothing an earlier test's account kept is left.
    AccountScope::end();
    for (auto* server : commandServers()) {
        server->onUnrouted([](const ServerCall&) {
            return ServerReply::encrypted({{"ret", "0"}, {"result", "1"}});
        });
    }
    home = ui::make<ui::ViewController>();
    home->setTitle("home");
    navigation = ui::make<ui::NavigationController>(home);
    driver = std::make_unique<UiDriver>(navigation);
}

void ChangeAnswerFixture::TearDown() {
    // First of all, since a test that stopped early may still hold its answer, and the wait for
    // every reply below would then be waiting on a closed gate.
    gate_->open();
    driver.reset();
    navigation.reset();
    home.reset();
    os::RunLoop::main().advance(60);
    // Every exchange under way is answered before the test goes: a server thread still running a handler the
    // test set would reach into a test object half destroyed.
    EXPECT_TRUE(replies_->waitForEveryReply());
    replies_.reset();
    KXDBManager::resetForTesting();
    Config::shared().reload();
    UiFixture::TearDown();
}

std::vector<LoopbackApiServer*> ChangeAnswerFixture::commandServers() {
    return {&servers.gateway, &servers.classSpace};
}

void ChangeAnswerFixture::logInAs(const std::string& userType) {
    // A failed ASSERT leaves this helper only, not the test that called it. Plist and disk must
    // carry the same token, here "token-1001".
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", kUserId}, {"token", std::string("token-") + kUserId}, {"userType", userType}}));
    GlobalData::saveToDisk_forKey(std::string("token-") + kUserId, GlobalData::kTokenKey);
}

void ChangeAnswerFixture::answer(const std::string& command,
                                 std::function<nlohmann::json(const ServerCall&)> reply) {
    for (auto* server : commandServers()) {
        server->onCommand(command,
                          [reply](const ServerCall& call) { return ServerReply::encrypted(reply(call)); });
    }
}

void ChangeAnswerFixture::holdAnswer(const std::string& command, ChangeAnswerKind kind, nlohmann::json taken,
                                     nlohmann::json refused) {
    kind_ = kind;
    heldCommand_ = command;
    for (auto* server : commandServers()) {
        // The handler copies what it needs, because it runs on a server thread. Both servers share
        // one gate, so a single opening frees the reply wherever the command arrived; the HTTP 500
        // is held too.
        server->onCommand(command, [gate = gate_, kind, taken, refused](const ServerCall&) {
            auto reply = kind == ChangeAnswerKind::Failed
                             ? ServerReply::httpError(500)
                             : ServerReply::encrypted(kind == ChangeAnswerKind::Taken ? taken : refused);
            reply.gate = gate;
            return reply;
        });
    }
}

void ChangeAnswerFixture::letAnswerGo() {
    *took_ = kind_ == ChangeAnswerKind::Taken;
    // The taken flag and this one are set before the gate opens: a screen that reloads as soon as
    // the reply lands must already find the new state on the server.
    answerGone_ = true;
    gate_->open();
}

std::size_t ChangeAnswerFixture::callsOf(const std::string& command) {
    std::size_t count = 0;
    for (const auto* server : commandServers()) {
        for (const auto& call : server->calls()) {
            count += call.command == command ? 1 : 0;
        }
    }
    return count;
}

bool ChangeAnswerFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

// At least `count`, not exactly: a command seen twice satisfies a wait for 1. The count is of
// calls that arrived, so it is reached while their answer is still held.
bool ChangeAnswerFixture::waitForCalls(const std::string& command, std::size_t count) {
    return waitUntil([&] { return callsOf(command) >= count; });
}

bool ChangeAnswerFixture::waitForEveryReply() {
    return replies_->waitForEveryReply();
}

bool ChangeAnswerFixture::waitForEveryReplyButTheHeldOne() {
    // The argument is how many replies may stay outstanding. With one held "sendTelCode" call it
    // is 1; after letAnswerGo it is 0, and the wait is the same as waitForEveryReply.
    return replies_->waitForEveryReply(answerGone_ ? 0 : callsOf(heldCommand_));
}

void ChangeAnswerFixture::push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    driver->runPending();
}

void ChangeAnswerFixture::goBack() {
    navigation->popViewController(false);
    driver->runPending();
}

}  // namespace lumesca::test
