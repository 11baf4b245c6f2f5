// Addresses built from server paths and the user's token, and the decryption of the login reply's body.

#include <fmt/format.h>

#include "api/CommonHelper.h"
#include "api/HttpConnctionManager.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/GlobalData.h"
#include "foundation/Log.h"
#include "foundation/ServerManager.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/os/BoundedJson.h"

namespace lumesca {
namespace {

// Shared by escapedAddress, which keeps these characters as they are, and parsesAsUrl, which
// accepts them. "%" is left out on purpose: the first turns it into "%25" and the second accepts
// it only as the start of a complete escape.
constexpr std::string_view kUrlPunctuation = "!#$&'()*+,-./:;=?@[]_~";

// Plain ASCII ranges, independent of the locale; a byte of 0x80 or above matches none of them, so
// the bytes of a multi-byte character always get escaped.
bool isAlphanumeric(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Escapes what may not stand in an address: spaces, "%", quotes, angle brackets, bytes outside ASCII.
std::string escapedAddress(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Works byte by byte, so a character of several bytes becomes several escapes: "é" in UTF-8 is
    // C3 A9 and comes out as "%C3%A9".
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAlphanumeric(byte) || kUrlPunctuation.find(c) != std::string_view::npos) {
            escaped += c;
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

// An absolute address of legal characters only, its escapes complete.
bool parsesAsUrl(std::string_view text) {
    const auto colon = text.find(':');
    // A colon that is missing or stands first means there is no scheme, which makes the text a
    // relative path rather than an address.
    if (colon == std::string_view::npos || colon == 0 ||
        !isAlphanumeric(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text. In "a:%4" the "%" is at 2 and the size is 4,
            // so 2 + 2 >= 4 rejects it; "a:%41" has size 5 and goes on to the digit test.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            // Steps over the two digits already checked; the loop's own increment then passes the
            // last of them.
            i += 2;
        } else if (!isAlphanumeric(static_cast<unsigned char>(c)) &&
                   kUrlPunctuation.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The stored token as an `extend`, escaped for a query.
std::string escapedTokenForm() {
    // The order matters: the token is first turned into its extend form and only then escaped,
    // because the finished form is what gets pasted into a query by appLaunchUrl and the
    // authorisation address.
    return HttpConnctionManager::encodeToPercentEscapeString(
        SkolvaEncrypt::extendDES(GlobalData::getDisk(GlobalData::kTokenKey)));
}

}  // namespace

std::optional<std::string> CommonHelper::getImageWithUrl(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    // An absolute address is checked but not escaped: its existing escapes such as "%20" stay
    // single, while one holding a raw space yields nothing.
    if (text->starts_with("http")) {
        return parsesAsUrl(*text) ? text : std::nullopt;
    }
    const std::string base = Config::shared().developmentWebServer();
    if (base.empty()) {
        LOG_ERROR("no development web server is configured for the image path {}", *text);
        return std::nullopt;
    }
    // Only one leading dot goes: "./img/a.png" becomes "/img/a.png". The view points into the
    // caller's text, which outlives it here.
    const std::string_view path = text->starts_with('.') ? std::string_view(*text).substr(1) : *text;
    // Server and path are joined before escaping, and no slash is put between them, so one of the
    // two has to bring it.
    std::string address = escapedAddress(base + std::string(path));
    if (!parsesAsUrl(address)) {
        return std::nullopt;
    }
    return address;
}

std::string CommonHelper::AppAuthUrlWithClient_id_redirect_uri(std::string_view clientId,
                                                               std::string_view redirectUri) {
    return fmt::format(
        "{}/Tarnwellapi/oauth/authorize?client_id={}&redirect_uri={}&response_type=code&extend={}",
        ServerManager::Edu_server1(), clientId, redirectUri, escapedTokenForm());
}

std::optional<std::string> CommonHelper::appLaunchUrl(const nlohmann::json& app) {
    const auto launcher = stringWithFilted(app, "appLauncher");
    if (!launcher) {
        LOG_ERROR("the app record names no launcher");
        return std::nullopt;
    }
    return fmt::format("{}?token={}", *launcher, escapedTokenForm());
}

nlohmann::json CommonHelper::loginResponeDataDecryptWithDictionary(const nlohmann::json& reply) {
    // Taken up front because it serves two ends: it is the unchanged result when decryption or
    // parsing fails, and otherwise it carries the reply's other fields beside the new body.
    nlohmann::json copy = reply;
    const auto body = stringWithFilted(reply, "body");
    if (!body || body->empty()) {
        return nlohmann::json::object();
    }
    const auto decrypted = DES3Util::decrypt(*body);
    if (!decrypted || decrypted->empty()) {
        return copy;
    }
    auto parsed = os::parseBoundedJson(*decrypted);
    if (!parsed) {
        LOG_DEBUG("the login reply's body is not JSON");
        return copy;
    }
    // A body that parses to an array or a plain value has no keys to decrypt, but it still
    // replaces the encrypted text below.
    if (parsed->is_object()) {
        decryptWithDictionary_keys(*parsed, {"isFirstLogin", "token"});
    }
    copy["body"] = std::move(*parsed);
    return copy;
}

void CommonHelper::decryptWithDictionary_keys(nlohmann::json& dictionary,
                                              const std::vector<std::string>& keys) {
    if (!dictionary.is_object()) {
        return;
    }
    for (const std::string& key : keys) {
        const auto found = dictionary.find(key);
        // Keys that are absent or hold something other than text are passed over, so an
        // "isFirstLogin" sent as a boolean or number keeps its value.
        if (found == dictionary.end() || !found->is_string()) {
            continue;
        }
        // The old value is overwritten only after a successful, non-empty decryption; otherwise
        // the entry stays as received and the loop goes on to the next key.
        if (auto plain = DES3Util::decrypt(found->get<std::string>()); plain && !plain->empty()) {
            *found = std::move(*plain);
        }
    }
}

}  // namespace lumesca
