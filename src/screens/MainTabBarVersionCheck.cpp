/*
 * Turns the server's version reply into an offer to update. askForVersionUpdate sends the request,
 * versionUpdateOfferFromReply checks the reply and compares its build with the bundle's, and the
 * caller then builds the alert text with alertContents. A rejected reply or a failed request ends
 * silently.
 */
#include "screens/MainTabBarVersionCheck.h"

#include <nlohmann/json.hpp>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/StringReplace.h"
#include "platform/os/Bundle.h"
#include "platform/os/UserDefaultsConversions.h"

namespace lumesca {

// An empty description leaves a blank line between the heading and the question.
std::string VersionUpdateOffer::alertContents(std::string_view question) const {
    return "有新版本,更新信息如下:\r\n" + description + "\r\n" + std::string(question);
}

std::optional<VersionUpdateOffer> versionUpdateOfferFromReply(const nlohmann::json& reply,
                                                              std::string_view installedBuild) {
    if (!isReplySuccess(reply)) {
        return std::nullopt;
    }
    // json::at throws on an absent key, so a reply without "data" is read as an empty object and
    // still yields an offer.
    const nlohmann::json data =
        reply.is_object() && reply.contains("data") ? reply.at("data") : nlohmann::json::object();
    // The build number is read by the same leading-integer rule as the reply's version code.
    const std::int64_t installed = os::defaults::integerOf(nlohmann::json(std::string(installedBuild)));

    VersionUpdateOffer offer;
    offer.url = stringForKey(data, "url");
    const std::int64_t serverBuild = integerForKey(data, "versionCode");
    // With build 120 installed and 118 on the server, isNewVersion is true but isNewer is false.
    offer.isNewVersion = serverBuild != installed;
    offer.isNewer = installed < serverBuild;
    offer.version = stringForKey(data, "version");
    offer.forceUpdate = stringForKey(data, "forceUpdate") == "1";
    offer.update = stringForKey(data, "update") == "1";
    offer.description = stringForKey(data, "description");
    StringReplace::replaceEverywhere(offer.description, "##", "\r\n");
    return offer;
}

void askForVersionUpdate(std::function<void(const VersionUpdateOffer&)> answered) {
    AccountScope::sendUnbound(AccountScope::Unbound::VersionCheck, [&answered] {
        HttpConnctionManager::sharedInstance().checkVersionSuccessedBlock_failedBolck(
            [answered = std::move(answered)](const nlohmann::json& reply) {
                // `answered` may never be called, so a caller must not wait on it to finish its
                // work.
                if (const auto offer = versionUpdateOfferFromReply(reply, os::Bundle::main().build())) {
                    answered(*offer);
                }
            },
            [](const ApiOperationPtr&, const ApiError&) {});
    });
}

}  // namespace lumesca
