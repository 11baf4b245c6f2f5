#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// What an accepted "uploadversion" reply offers, read the way both the tab root and the side-menu
// container read it.
struct VersionUpdateOffer {
    static constexpr const char* kAlertTitle = "版本升级";
    static constexpr const char* kUpgradeNowTitle = "马上升级";
    static constexpr const char* kUpgradeLaterTitle = "稍后升级";
    static constexpr const char* kLatestVersionTip = "已经是最新版本";

    // The download address (data "url"); kept whether or not the version differs.
    std::string url;
    // The server's version code differs from the installed build, higher or lower.
    bool isNewVersion = false;
    // The installed build is older than the server's version code: the "my" tab offers only upgrades.
    bool isNewer = false;
    std::string version;           // data "version", the version's display name
    bool forceUpdate = false;  // data "forceUpdate" is "1"
    bool update = false;       // data "update" is "1"
    // Data "description" with every "##" turned into a line break.
    std::string description;

    // "有新版本,更新信息如下:\r\n<description>\r\n<question>".
    std::string alertContents(std::string_view question) const;
};

// Nothing unless "result" reads "1" or "ret" reads "0". `installedBuild` is the bundle's build number, whose
// integer value is compared with data "versionCode".
std::optional<VersionUpdateOffer> versionUpdateOfferFromReply(const nlohmann::json& reply,
                                                              std::string_view installedBuild);

// Sends "uploadversion" unbound (the answer is about the phone's app, whoever is logged in when it lands) and
// hands `answered` the offer of an accepted reply, read against the bundle's build; nothing otherwise.
void askForVersionUpdate(std::function<void(const VersionUpdateOffer&)> answered);

}  // namespace lumesca
