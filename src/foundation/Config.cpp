/*
 * Loads the deployment settings from JSON and hands them out to any thread. Reading builds a new
 * value tree and the key set derived from it, then swaps both in under the mutex. Readers copy a
 * shared pointer under that mutex and look into the immutable tree after releasing it, so a
 * snapshot taken before a reload or merge stays valid and unchanged for its holder. A missing
 * entry, or one that is not text, reads as the empty text.
 */
#include "foundation/Config.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "foundation/Log.h"
#include "platform/os/BoundedJson.h"
#include "platform/os/Bundle.h"
#include "platform/os/Files.h"

namespace lumesca {
namespace {

std::optional<nlohmann::json> readJsonObject(const std::filesystem::path& path) {
    const auto text = os::readFile(path);
    if (!text) {
        LOG_ERROR("configuration file {} cannot be read", path.string());
        return std::nullopt;
    }
    auto values = os::parseBoundedJson(*text);
    if (!values || !values->is_object()) {
        LOG_ERROR("configuration file {} is not a JSON object", path.string());
        return std::nullopt;
    }
    return values;
}

// Looks two levels down, section then key. Nothing is converted: a number such as 8080 without
// quotes gives the empty text.
std::string textAt(const nlohmann::json& values, std::string_view section, std::string_view key) {
    const auto group = values.find(section);
    if (group == values.end() || !group->is_object()) {
        return {};
    }
    const auto entry = group->find(key);
    return entry != group->end() && entry->is_string() ? entry->get<std::string>() : std::string();
}

// A key missing from the file stays empty here without a log line; for the triple-DES keys it
// shows only later, when the cipher refuses the length.
CryptoKeys cryptoKeysOf(const nlohmann::json& values) {
    CryptoKeys keys;
    keys.iv = textAt(values, "crypto", "iv");
    keys.requestKey = textAt(values, "crypto", "requestKey");
    keys.responseKey = textAt(values, "crypto", "responseKey");
    keys.adsKey = textAt(values, "crypto", "adsKey");
    keys.classSpaceKey = textAt(values, "crypto", "classSpaceKey");
    keys.classSpaceKeyTail = textAt(values, "crypto", "classSpaceKeyTail");
    keys.signatureSalt = textAt(values, "crypto", "signatureSalt");
    keys.adsSignatureSalt = textAt(values, "crypto", "adsSignatureSalt");
    keys.articleTokenPrefix = textAt(values, "crypto", "articleTokenPrefix");
    keys.docLibrarySalt = textAt(values, "crypto", "docLibrarySalt");
    return keys;
}

}  // namespace

std::optional<HostAndPort> HostAndPort::parse(std::string_view text) {
    HostAndPort result;
    std::string_view portText;
    // An IPv6 address has colons of its own, so the port is looked for only after the closing
    // bracket. The brackets stay in the host: "[::1]:8080" gives host "[::1]" and port 8080.
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        result.host = std::string(text.substr(0, close + 1));
        const auto rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) {
                return std::nullopt;
            }
            portText = rest.substr(1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    } else if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        // The last colon separates the port, so an IPv6 address has to be written in brackets.
        result.host = std::string(text.substr(0, colon));
        portText = text.substr(colon + 1);
        if (portText.empty()) {
            return std::nullopt;
        }
    } else {
        result.host = std::string(text);
    }
    if (result.host.empty() || result.host == "[]" ||
        result.host.find_first_of(" /?#@") != std::string::npos) {
        return std::nullopt;
    }
    if (!portText.empty()) {
        unsigned port = 0;
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The parse stops at the first non-digit, so the end pointer is compared to turn away
        // "80a". The range test makes the narrowing to 16 bits lossless.
        if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
            return std::nullopt;
        }
        result.port = static_cast<std::uint16_t>(port);
    }
    return result;
}

Config& Config::shared() {
    static Config instance;
    return instance;
}

// Both pointers are set before the first reload and are later replaced only by new objects, so the
// getters dereference them without a null check.
Config::Config()
    : values_(std::make_shared<const nlohmann::json>(nlohmann::json::object())),
      keys_(std::make_shared<const CryptoKeys>()) {
    reload();
}

std::filesystem::path Config::shippedFile() {
    return os::Bundle::main().resourcePath("LumescaConfig", "json").value_or("LumescaConfig.json");
}

// The result is adopted even when a file failed; false only reports it. The tree is built from the
// files again, so patches given to merge earlier are dropped.
bool Config::reload() {
    bool complete = true;
    auto values = readJsonObject(shippedFile());
    if (!values) {
        complete = false;
        values = nlohmann::json::object();
    }
    // An empty variable counts as unset. In a merge patch a null removes the entry it names.
    if (const char* overridePath = std::getenv(kOverrideVariable); overridePath && *overridePath) {
        if (const auto patch = readJsonObject(overridePath)) {
            values->merge_patch(*patch);
        } else {
            complete = false;
        }
    }
    adopt(std::move(*values));
    return complete;
}

void Config::merge(const nlohmann::json& patch) {
    // Under one lock from the read to the write: two merges at once both land.
    std::lock_guard guard(mutex_);
    auto values = *values_;
    values.merge_patch(patch);
    // The keys are derived first because the next line moves the values away.
    keys_ = std::make_shared<const CryptoKeys>(cryptoKeysOf(values));
    values_ = std::make_shared<const nlohmann::json>(std::move(values));
}

// Both objects are built before the lock is taken, so readers wait only for two pointer moves and
// cannot see new values with old keys.
void Config::adopt(nlohmann::json values) {
    auto keys = std::make_shared<const CryptoKeys>(cryptoKeysOf(values));
    auto shared = std::make_shared<const nlohmann::json>(std::move(values));
    std::lock_guard guard(mutex_);
    values_ = std::move(shared);
    keys_ = std::move(keys);
}

std::shared_ptr<const nlohmann::json> Config::values() const {
    std::lock_guard guard(mutex_);
    return values_;
}

CryptoKeys Config::crypto() const {
    return *cryptoKeys();
}

std::shared_ptr<const CryptoKeys> Config::cryptoKeys() const {
    std::lock_guard guard(mutex_);
    return keys_;
}

std::string Config::appStoreId() const {
    // The temporary shared pointer lives to the end of the whole expression, which keeps the tree
    // alive during the lookup; the text comes back as a copy. The getters below rely on the same.
    return textAt(*values(), "app", "appStoreId");
}

std::string Config::analyticsAppKey() const {
    return textAt(*values(), "app", "analyticsAppKey");
}

std::string Config::pushApiKey() const {
    return textAt(*values(), "app", "pushApiKey");
}

std::string Config::developmentWebServer() const {
    return textAt(*values(), "app", "developmentWebServer");
}

std::string Config::groupListToken() const {
    return textAt(*values(), "app", "groupListToken");
}

std::string Config::oauthClientId() const {
    return textAt(*values(), "app", "oauthClientId");
}

std::string Config::oauthRedirectUri() const {
    return textAt(*values(), "app", "oauthRedirectUri");
}

std::string Config::downloadPage() const {
    return textAt(*values(), "app", "downloadPage");
}

std::string Config::serviceWebsite() const {
    return textAt(*values(), "app", "serviceWebsite");
}

// An absent entry gives nothing silently; a malformed one is logged as well.
std::optional<HostAndPort> Config::server(std::string_view name) const {
    const std::string text = textAt(*values(), "servers", name);
    if (text.empty()) {
        return std::nullopt;
    }
    auto parsed = HostAndPort::parse(text);
    if (!parsed) {
        LOG_ERROR("server \"{}\" is configured as \"{}\", which is not host[:port]", name, text);
    }
    return parsed;
}

}  // namespace lumesca
