/*
 * Prepares and clears the shared state that the contact tests run on, and offers helpers for
 * logging in, building server data, waiting and reading the contacts tab. Several of the objects
 * involved are process-wide, so they are reset both before and after a test. Data builders return
 * plain JSON that a test can store directly or give to the loopback gateway as a reply. The
 * waiting helpers all come down to running the main loop until a condition holds.
 */
#include "ContactsFixture.h"

#include "account/LoginManager.h"
#include "api/HttpConnctionManager.h"
#include "contacts/ClassContactStore.h"
#include "contacts/ContactGrouping.h"
#include "contacts/ContactViewController.h"
#include "foundation/ADTIMContacter.h"
#include "foundation/Config.h"
#include "foundation/GlobalData.h"
#include "foundation/InputContentInChatViewManger.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SqliteDataManager.h"
#include "homeschool/NewMsgManager.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

void ContactsFixture::SetUp() {
    UiFixture::SetUp();
    // The settings of the loopback servers go in before the connection manager is reset, so
    // whatever is requested afterwards already finds them.
    Config::shared().merge(servers.configPatch());
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    // A timer left running by an earlier test could otherwise send requests in the middle of this
    // one.
    NewMsgManager::sharedInstance().endTimer();
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    opener = ui::make<ui::ViewController>();
    navigation = ui::make<ui::NavigationController>(opener);
    driver.setRoot(navigation);
}

void ContactsFixture::TearDown() {
    // The screens are detached and their queued work is run off while the shared objects are still
    // in place; resetting those first would let leftover work act on fresh ones.
    driver.setRoot(nullptr);
    runPending();
    NewMsgManager::sharedInstance().endTimer();
    HttpConnctionManager::resetForTesting();
    SqliteDataManager::resetSharedInstance();
    InputContentInChatViewManger::sharedInstance().clearInputConten();
    // Keeps the settings merged in SetUp from reaching the next test.
    Config::shared().reload();
    UiFixture::TearDown();
}

void ContactsFixture::logIn(const std::string& userId, const std::string& userType, const std::string& name,
                            bool onCarrierNetwork) {
    // The same identity goes to three places, the login plist, the token on disk and the user
    // defaults, and they have to agree. User "1001" gets "token-1001" in both of the first two.
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist(
        {{"userId", userId}, {"token", "token-" + userId}, {"userType", userType}, {"userName", name}}));
    GlobalData::saveToDisk_forKey("token-" + userId, GlobalData::kTokenKey);
    const auto defaults = os::UserDefaults::standard();
    defaults->setObject(KEY_LOGIN_ROLE, userType);
    // Stored as the text "1" or "0", not as a boolean.
    defaults->setObject(IS_TELMORA, onCarrierNetwork ? "1" : "0");
    defaults->setObject("account", "13800000000");
}

nlohmann::json ContactsFixture::member(const std::string& userId, const std::string& name, const std::string& type,
                                       const nlohmann::json& extra) {
    nlohmann::json entry{{"userid", userId}, {"remoteid", "r" + userId}, {"name", name},   {"mid", ""},
                         {"type", type},     {"role", type},            {"dn", "13900000000"},
                         {"short_dn", 0},    {"login_type", "2"},       {"isopen_phone", 0}};
    // Keys given in extra replace the defaults above, and unknown ones are added.
    entry.update(extra);
    return entry;
}

nlohmann::json ContactsFixture::classEntry(long long classId, const std::string& name, const nlohmann::json& members) {
    // One number yields three ids: class 2 has "classid" 2, "id" "2" and "newclassid" "n2". Tests
    // can thus tell which of them a screen used.
    return {{"classid", classId},
            {"id", std::to_string(classId)},
            {"name", name},
            {"school_name", "一小"},
            {"role", "1"},
            {"type", "1"},
            {"newclassid", "n" + std::to_string(classId)},
            {"studentnum", "30"},
            {"is_shortdn", 1},
            {"memberlist", members}};
}

nlohmann::json ContactsFixture::groupList(const nlohmann::json& classes, int hasShortDn) {
    return {{"result", 1}, {"has_shortdn", hasShortDn}, {"list", classes}};
}

void ContactsFixture::storeClasses(const nlohmann::json& classes, int hasShortDn) {
    ASSERT_TRUE(ClassContactStore::storeGroupList(groupList(classes, hasShortDn)));
}

void ContactsFixture::answerOnGateway(const std::string& command, const nlohmann::json& body) {
    // The body is copied into the handler, which outlives this call. Tests call this again with
    // the same command to change the answer between requests.
    servers.gateway.onCommand(command, [body](const ServerCall&) { return ServerReply::encrypted(body); });
}

std::size_t ContactsFixture::gatewayCalls(const std::string& command) const {
    std::size_t count = 0;
    for (const auto& call : servers.gateway.calls()) {
        // Counts from the start of the test, since the servers are members of the fixture and are
        // built anew for each one.
        count += call.command == command ? 1 : 0;
    }
    return count;
}

bool ContactsFixture::waitForGatewayCalls(const std::string& command, std::size_t count) {
    // Satisfied by more calls than asked for; a test that needs the exact number compares
    // gatewayCalls itself.
    return waitUntil([&] { return gatewayCalls(command) >= count; });
}

bool ContactsFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

std::shared_ptr<ContactViewController> ContactsFixture::showTab(bool back) {
    auto tab = ui::ClassRegistry::shared().create<ContactViewController>("ContactViewController");
    // Done before the screen is shown, and skipped when the registry returned nothing.
    if (tab && back) {
        tab->initWithBack(true);
    }
    show(tab);
    return tab;
}

void ContactsFixture::show(const std::shared_ptr<ui::ViewController>& screen) {
    // Pushed without animation, then queued work is run, so the screen can be used as soon as this
    // returns.
    navigation->pushViewController(screen, false);
    runPending();
}

std::string ContactsFixture::sectionsOf(const ContactViewController& tab) {
    std::string text = "T:";
    // Sections hold places in m_shownContacts, not contacts. With at(), a stale place throws
    // instead of reading past the end.
    const auto nameAt = [&tab](std::size_t place) { return tab.m_shownContacts.at(place)->m_strName; };
    for (std::size_t i = 0; i < tab.m_arrTeacherContacts.size(); ++i) {
        text += (i ? "," : "") + nameAt(tab.m_arrTeacherContacts[i]);
    }
    for (const auto& group : tab.m_arrParentContacts) {
        // The header comes from the first contact of the group, so a group must never be empty.
        // Teachers at places 0 and 2 and one parent at 1 give "T:a,c|header:b".
        text += "|" + ContactGrouping::headerTitle(*tab.m_shownContacts.at(group.front())) + ":";
        for (std::size_t i = 0; i < group.size(); ++i) {
            text += (i ? "," : "") + nameAt(group[i]);
        }
    }
    return text;
}

std::shared_ptr<ADTIMContacter> ContactsFixture::firstParentOf(const ContactViewController& tab) {
    // The inner front() needs a group with at least one contact in it; only the outer list is
    // checked.
    return tab.m_arrParentContacts.empty() ? nullptr : tab.m_shownContacts.at(tab.m_arrParentContacts.front().front());
}

std::shared_ptr<ADTIMContacter> ContactsFixture::firstTeacherOf(const ContactViewController& tab) {
    return tab.m_arrTeacherContacts.empty() ? nullptr : tab.m_shownContacts.at(tab.m_arrTeacherContacts.front());
}

}  // namespace lumesca::test
