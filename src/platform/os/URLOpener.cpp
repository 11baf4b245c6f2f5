/*
 * Answers whether a URL may be opened by asking a replaceable rule, and keeps a record of the URLs
 * that passed. openURL() asks canOpenURL() and then only appends to `opened_`; no other app is
 * started here. The rule and the record share one mutex, which is not held while canOpenURL() runs
 * the rule.
 */
#include "platform/os/URLOpener.h"

#include <algorithm>

#include "platform/os/AsciiCase.h"

namespace os {
namespace {

URLOpener::Rule systemSchemesRule() {
    return URLOpener::schemeRule(
        {"http", "https", "tel", "telprompt", "sms", "mailto", "itms", "itms-apps", "itms-services"});
}

}  // namespace

URLOpener& URLOpener::shared() {
    static URLOpener opener;
    return opener;
}

URLOpener::URLOpener() : rule_(systemSchemesRule()) {}

std::string URLOpener::schemeOf(std::string_view url) {
    // A scheme is a letter followed by letters, digits, "+", "-" or ".", ended by ":".
    const auto colon = url.find(':');
    // The cast keeps std::isalpha defined for bytes above 127, which are negative where char is
    // signed. "//host:80" stops here, as it starts with "/".
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return {};
    }
    const auto scheme = url.substr(0, colon);
    const bool valid = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
    });
    return valid ? asciiLowercase(scheme) : std::string();
}

URLOpener::Rule URLOpener::schemeRule(std::vector<std::string> schemes) {
    for (auto& scheme : schemes) {
        scheme = asciiLowercase(scheme);
    }
    return [schemes = std::move(schemes)](std::string_view url) {
        const std::string scheme = schemeOf(url);
        return !scheme.empty() && std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
    };
}

URLOpener::Rule URLOpener::currentRule() const {
    std::lock_guard lock(mutex_);
    return rule_;
}

bool URLOpener::canOpenURL(std::string_view url) const {
    // A copy, so the rule runs with no lock held and may itself call the opener. An empty rule
    // opens nothing.
    const auto rule = currentRule();
    return rule && rule(url);
}

bool URLOpener::openURL(std::string_view url) {
    if (!canOpenURL(url)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    opened_.emplace_back(url);
    return true;
}

std::vector<std::string> URLOpener::openedURLs() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

void URLOpener::setCanOpenRule(Rule rule) {
    std::lock_guard lock(mutex_);
    rule_ = std::move(rule);
}

void URLOpener::reset() {
    std::lock_guard lock(mutex_);
    rule_ = systemSchemesRule();
    opened_.clear();
}

}  // namespace os
