/*
 * Decides from a script's text and source address whether it would be accepted, and keeps the
 * script with that verdict. startEngine() sets the hosts that judge() compares against,
 * evaluateScript() records whatever judge() answers, refusals included, and reset() returns to the
 * unstarted state with no records.
 */
#include "platform/sdk/HotPatchEngine.h"

#include <algorithm>
#include <utility>

#include "platform/net/HttpHeaders.h"
#include "platform/os/URLOpener.h"

namespace sdk {
namespace {

// The host of an absolute URL ("https://Host:443/path" -> "Host"), without user information or port.
std::string_view hostOf(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return {};
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) {
        rest.remove_prefix(at + 1);
    }
    // A bracketed IPv6 address has colons of its own, so it ends at the bracket: "[::1]:8080"
    // gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host is empty, which
    // judge() refuses.
    if (rest.starts_with('[')) {
        return rest.substr(0, rest.find(']') + 1);
    }
    return rest.substr(0, rest.find(':'));
}

}  // namespace

HotPatchEngine& HotPatchEngine::shared() {
    static HotPatchEngine instance;
    return instance;
}

void HotPatchEngine::startEngine(std::vector<std::string> trustedHosts) {
    started_ = true;
    // A second start replaces the host list; submissions already recorded keep their verdicts.
    trustedHosts_ = std::move(trustedHosts);
}

HotPatchEngine::Verdict HotPatchEngine::judge(std::string_view script, std::string_view sourceURL) const {
    // The first check that fails names the verdict, so an empty script from an HTTP address is
    // Empty, not PlainHttp.
    if (!started_) {
        return Verdict::NotStarted;
    }
    if (script.empty()) {
        return Verdict::Empty;
    }
    const auto scheme = os::URLOpener::schemeOf(sourceURL);
    if (scheme == "http") {
        return Verdict::PlainHttp;
    }
    const auto host = hostOf(sourceURL);
    const bool trusted =
        scheme == "https" && !host.empty() &&
        std::any_of(trustedHosts_.begin(), trustedHosts_.end(),
                    [host](const std::string& allowed) { return net::equalsIgnoringCase(allowed, host); });
    return trusted ? Verdict::Accepted : Verdict::UntrustedSource;
}

HotPatchEngine::Verdict HotPatchEngine::evaluateScript(std::string script, std::string sourceURL) {
    // judge() only views the two strings, so it must run before they are moved into the record.
    const Verdict verdict = judge(script, sourceURL);
    submissions_.push_back({std::move(script), std::move(sourceURL), verdict});
    return verdict;
}

void HotPatchEngine::reset() {
    started_ = false;
    trustedHosts_.clear();
    submissions_.clear();
}

}  // namespace sdk
