/*
 * Prepares the class feed for a test: loopback servers answer its commands, a home screen sits in
 * a navigation controller, and an account is logged in. A test replaces the canned replies it
 * cares about, opens the feed, and then reads what the screens sent from the gateway's list of
 * calls. Replies are produced on server threads while the screens run on the main loop, so a test
 * waits on a condition or on the reply fence before it checks anything. Teardown waits on the same
 * fence.
 */
#include "ClassFeedFixture.h"

#include "api/HttpConnctionManager.h"
#include "classspace/ClassSpaceScreenEntry.h"
#include "classspace/MainClassSpaceViewController.h"
#include "foundation/ADTIMGroup.h"
#include "foundation/AccountScope.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void ClassFeedFixture::SetUp() {
    UiFixture::SetUp();
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    replies_.emplace();
    os::UserDefaults::resetAll();
    // Each test starts as a fresh login: nothing an earlier test's account kept is left.
    AccountScope::end();
    for (const char* command : {"getNewNotice", "getbackground", "getTheme", "praisedynamicnew", "senddynamicmsg",
                                "changebackground"}) {
        answer(command, {{"ret", "0"}});
    }
    answer("getClassSpaceListnew", {{"ret", "0"}, {"list", nlohmann::json::array()}});
    home = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(home);
    driver = std::make_unique<UiDriver>(navigation);
    // Logging in comes last, so that neither the defaults reset nor the end of the account scope
    // above can undo it.
    logInAs("1");
}

void ClassFeedFixture::TearDown() {
    // The driver was built on the navigation controller, and that on the home screen, so they are
    // released in the reverse order.
    driver.reset();
    navigation.reset();
    home.reset();
    // Every exchange under way is answered before the test goes: a server thread still running a handler the
    // test set would reach into a test object half destroyed.
    EXPECT_TRUE(replies_->waitForEveryReply());
    replies_.reset();
    Config::shared().reload();
    UiFixture::TearDown();
}

void ClassFeedFixture::logInAs(const std::string& userType) {
    // A failed assertion ends only this helper; the calling test is marked as failed but goes on.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", "1001"}, {"token", "token-1001"}, {"userType", userType}}));
    GlobalData::saveToDisk_forKey("token-1001", GlobalData::kTokenKey);
}

bool ClassFeedFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

bool ClassFeedFixture::waitForEveryReply() {
    return replies_->waitForEveryReply();
}

std::shared_ptr<MainClassSpaceViewController> ClassFeedFixture::openFeed(int tab,
                                                                         const std::string& classId) {
    auto screen = ui::ClassRegistry::shared().createController("MainClassSpaceViewController");
    auto entry = std::dynamic_pointer_cast<ClassSpaceScreenEntry>(screen);
    EXPECT_TRUE(entry) << "the feed is made by its class name";
    if (!entry) {
        return nullptr;
    }
    auto group = std::make_shared<ADTIMGroup>();
    group->m_strId = classId;
    group->m_strGroupName = "三年二班";
    // The class and the tab are set before the push, because the screen is on show from then on.
    entry->initWithGroup_withSelected(group, tab);
    navigation->pushViewController(screen, false);
    driver->runPending();
    return std::dynamic_pointer_cast<MainClassSpaceViewController>(screen);
}

void ClassFeedFixture::answer(const std::string& command, nlohmann::json reply) {
    // The handler keeps its own copy of the reply, since it runs later, on a server thread, for
    // each matching call. Tests rely on a later answer for the same command replacing this one.
    servers.gateway.onCommand(command, [reply](const ServerCall&) { return ServerReply::encrypted(reply); });
}

std::size_t ClassFeedFixture::callsOf(const std::string& command) const {
    return callsNamed(command).size();
}

// The copies keep the gateway's order, so a test can take the first or the last. Without a match
// the result is empty, so wait for a call before using back().
std::vector<ServerCall> ClassFeedFixture::callsNamed(const std::string& command) const {
    std::vector<ServerCall> named;
    for (auto& call : servers.gateway.calls()) {
        if (call.command == command) {
            named.push_back(call);
        }
    }
    return named;
}

nlohmann::json ClassFeedFixture::postJson(const std::string& id) {
    return {{"dynamic_id", id}, {"name", "王老师"}, {"time", "2026-05-10 08:00:00"}, {"content", "post " + id},
            {"content_type", 1}, {"type", 0}, {"ispriased", -1}, {"commentnum", 0}};
}

nlohmann::json ClassFeedFixture::pageJson(int first, int count) {
    nlohmann::json list = nlohmann::json::array();
    // With first 1 and count 3 the ids are "1", "2" and "3"; a count of 0 gives a success with an
    // empty list.
    for (int i = 0; i < count; ++i) {
        list.push_back(postJson(std::to_string(first + i)));
    }
    return {{"ret", "0"}, {"list", list}};
}

}  // namespace lumesca::test
