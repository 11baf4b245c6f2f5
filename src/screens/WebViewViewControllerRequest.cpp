// What the web container sends: the start request with its signed body, and which hosts its script bridges
// may answer.
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "api/RequestSignature.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/ServerEndpoints.h"
#include "foundation/SkolvaEncrypt.h"
#include "platform/net/URLParts.h"
#include "platform/os/Bundle.h"
#include "platform/os/UserDefaults.h"
#include "screens/WebUserAgent.h"
#include "screens/WebViewViewController.h"

namespace lumesca {
namespace {

// Letters, digits and "-_.*" stay; every other byte, a space included, becomes "%XX".
std::string webViewEscapeComponent(std::string_view text) {
    // Works byte by byte, so "ios,1.2" becomes "ios%2C1.2" and a UTF-8 letter of two bytes becomes
    // two "%XX" groups. The unsigned cast is needed because isalnum is undefined for negative char
    // values.
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '*') {
            escaped.push_back(c);
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

// The first field of that name wins; a missing one gives an empty text, which would leave "sig="
// without a value in the body.
std::string webViewFieldValue(const ApiFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Adding a role here lets pages of that server call the native script functions.
constexpr std::array kWebViewAppHostRoles{ServerRole::TerminalGateway, ServerRole::ApiServer,
                                          ServerRole::LegacyInterfaces};

}  // namespace

std::optional<std::string> WebViewViewController::getRequestBody_isNeedUserInfo(
    const std::optional<std::string>& param, bool isNeedUserInfo) {
    if (!isNeedUserInfo) {
        return param;
    }
    const std::string extend =
        SkolvaEncrypt::extendDESWithAds_userType(LoginUserUtil::userId(), LoginUserUtil::userType());
    const std::string origin = "ios," + os::Bundle::main().shortVersion();
    // The signature is made over the plain values; escaping happens only as the body is written.
    const ApiFields signedFields = addAdsSigdic({{"extend", extend}, {"origin", origin}});
    std::string body = fmt::format("extend={}&origin={}&sig={}", webViewEscapeComponent(extend),
                                   webViewEscapeComponent(origin),
                                   webViewEscapeComponent(webViewFieldValue(signedFields, "sig")));
    // The param must arrive already form-encoded: "id=5" is appended as "&id=5".
    if (param) {
        body += "&" + *param;
    }
    return body;
}

// Without a stored default the header is left unset.
ui::URLRequest WebViewViewController::pageRequest(const std::string& url) {
    ui::URLRequest request{url};
    if (const auto userAgent = os::UserDefaults::standard()->stringForKey(WebUserAgent::kDefaultsKey)) {
        request.headers["User-Agent"] = *userAgent;
    }
    return request;
}

ui::URLRequest WebViewViewController::startRequest() const {
    ui::URLRequest request = pageRequest(url_);
    // The body alone decides the method: a param without user information is still posted, while a
    // missing or empty one leaves a GET.
    if (param_ && !param_->empty()) {
        request.method = "POST";
        request.body = *param_;
        request.headers["Content-Type"] = "application/x-www-form-urlencoded";
    }
    return request;
}

// Hosts must be equal as a whole, so a subdomain of an app server does not match. Scheme and port
// are not compared.
bool WebViewViewController::isAppHostURL(std::string_view url) {
    const auto parts = net::URLParts::of(url);
    if (!parts) {
        return false;
    }
    for (const ServerRole role : kWebViewAppHostRoles) {
        if (const auto endpoint = serverEndpoint(role); endpoint && !endpoint->host.empty()) {
            // The endpoint's address goes through the same parser as the page's, so both hosts are
            // compared in the same form. Roles without an endpoint or host are skipped.
            if (const auto server = net::URLParts::of(endpoint->baseUrl());
                server && server->host == parts->host) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace lumesca
