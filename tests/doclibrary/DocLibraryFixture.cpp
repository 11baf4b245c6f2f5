/*
 * Builds and takes down the surroundings of the library's tests: scripted servers, a logged-in
 * user, freshly reset shared objects and a UI driver on an empty root controller. The helpers work
 * around one gateway: answer and answerWith script replies, while calls and fieldOfCalls read back
 * what was asked. They all put "wenku/" before the path, so tests name only the rest. The request
 * manager and the rest-times label are reset both before and after a test, so neither carries
 * state into the next.
 */
#include "DocLibraryFixture.h"

#include <unicode/unistr.h>

#include "account/LoginManager.h"
#include "doclibrary/DocumentTransfers.h"
#include "doclibrary/HttpRequestManager.h"
#include "doclibrary/RestTimesLabel.h"
#include "foundation/GlobalData.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

std::string gb18030Bytes(const std::string& utf8) {
    const auto text = icu::UnicodeString::fromUTF8(utf8);
    // Without a buffer, ICU's extract only returns the number of bytes needed; the second call
    // fills a string of exactly that size. "数学" takes 4 bytes here against 6 in UTF-8.
    std::string bytes(static_cast<std::size_t>(text.extract(0, text.length(), nullptr, 0, "GB18030")), '\0');
    text.extract(0, text.length(), bytes.data(), static_cast<uint32_t>(bytes.size()), "GB18030");
    return bytes;
}

void DocLibraryFixture::SetUp() {
    UiFixture::SetUp();
    // Applied before the resets, so that what is created afterwards finds the test servers'
    // configuration.
    config_.emplace(servers.configPatch());
    HttpRequestManager::resetForTesting();
    RestTimesLabel::resetForTesting();
    ASSERT_TRUE(LoginUserUtil::writeDictionaryToPlist({{"userId", "2001"}, {"token", "token-2001"}, {"userType", "3"}}));
    GlobalData::saveToDisk_forKey("token-2001", GlobalData::kTokenKey);
    storeSchoolType(std::nullopt);
    root = ui::make<ui::ViewController>();
    driver = std::make_unique<UiDriver>(root);
}

void DocLibraryFixture::TearDown() {
    // The driver was built on `root`, so it goes first. The configuration is withdrawn only after
    // the objects that may use it are reset.
    driver.reset();
    root.reset();
    DocumentTransfers::resetForTesting();
    HttpRequestManager::resetForTesting();
    RestTimesLabel::resetForTesting();
    config_.reset();
    UiFixture::TearDown();
}

void DocLibraryFixture::answer(const std::string& path, const nlohmann::json& body) {
    answerWith(path, [body](const ServerCall&) { return ServerReply::plain(body); });
}

void DocLibraryFixture::answerWith(const std::string& path, std::function<ServerReply(const ServerCall&)> reply) {
    servers.gateway.onCommand("wenku/" + path, std::move(reply));
}

std::vector<ServerCall> DocLibraryFixture::calls(const std::string& path) const {
    std::vector<ServerCall> found;
    for (auto& call : servers.gateway.calls()) {
        if (call.command == "wenku/" + path) {
            found.push_back(std::move(call));
        }
    }
    return found;
}

std::vector<std::string> DocLibraryFixture::fieldOfCalls(const std::string& path, const std::string& field) const {
    std::vector<std::string> values;
    for (const auto& call : calls(path)) {
        // A call without the field still gets an entry, so positions match those of calls(path).
        values.push_back(call.field(field).value_or("<none>"));
    }
    return values;
}

void DocLibraryFixture::storeSchoolType(std::optional<nlohmann::json> schoolType) {
    const auto defaults = os::UserDefaults::standard();
    if (schoolType) {
        defaults->setObject(KEY_SCHOOLTYPE, *schoolType);
    } else {
        defaults->removeObjectForKey(KEY_SCHOOLTYPE);
    }
}

std::string DocLibraryFixture::takeAlert(const std::string& button) {
    const auto alert = driver->visibleAlert();
    if (!alert) {
        return "none";
    }
    std::string text = alert->title() + "/";
    // Only an AlertView has a message; for another kind of alert the text ends at the slash.
    if (const auto plain = std::dynamic_pointer_cast<ui::AlertView>(alert)) {
        text += plain->message();
    }
    if (button.empty()) {
        alert->pressButton(0);
    } else {
        alert->pressButton(std::string_view(button));
    }
    // Runs what the press has queued, so the caller can check its effects right away.
    driver->runPending();
    return text;
}

bool DocLibraryFixture::waitUntil(const std::function<bool()>& done) {
    return runMainLoopUntil(done);
}

}  // namespace lumesca::test
