/*
 * Recognises replies that mean the session has ended and announces that once per session token.
 * The predicates only judge a reply or a URL; expire does the work: it drops reports for a token
 * that is no longer current, saves the expired flag, records the token under the mutex and
 * schedules the notification. Forgetting the recorded tokens lets the same token be announced
 * again.
 */
#include "api/SessionExpiry.h"

#include <array>

#include <nlohmann/json.hpp>

#include "foundation/AccountScope.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/GlobalData.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"

namespace lumesca {
namespace {

constexpr std::array<std::string_view, 2> kPushBindingPaths{"/Tarnwellapi/api/user/push/rebind",
                                                            "/Tarnwellapi/api/user/push/unbind"};

std::int64_t codeOf(const nlohmann::json& reply, std::string_view key) {
    // A reply that is no object reads as 0, which matches none of the expiry codes.
    return reply.is_object() ? integerForKey(reply, key) : 0;
}

// The path of an absolute URL ("http://host:port/path?query" gives "/path"), or the text itself.
std::string_view pathOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return url;
    }
    // Searching past "://" keeps its slashes from being taken as the start of the path.
    const auto slash = url.find('/', scheme + 3);
    if (slash == std::string_view::npos) {
        return {};
    }
    const std::string_view path = url.substr(slash);
    return path.substr(0, path.find_first_of("?#"));
}

}  // namespace

bool SessionExpiry::isExpiredSigned(const nlohmann::json& reply) {
    const std::int64_t ret = codeOf(reply, "ret");
    return ret == -500 || ret == -1001;
}

bool SessionExpiry::isExpiredUnsigned(const nlohmann::json& reply) {
    return codeOf(reply, "result") == -10000;
}

bool SessionExpiry::isExemptPath(std::string_view url) {
    const std::string_view path = pathOf(url);
    for (const std::string_view exempt : kPushBindingPaths) {
        if (path == exempt) {
            return true;
        }
    }
    return false;
}

std::string SessionExpiry::currentSessionToken() {
    return sessionTokenFor(LoginUserUtil::accessToken());
}

// An absent or empty token falls back to the one on disk. expire compares against a token found
// this way, so a request's token must be resolved by the same rule.
std::string SessionExpiry::sessionTokenFor(std::optional<std::string> token) {
    if (token && !token->empty()) {
        return std::move(*token);
    }
    return GlobalData::getDisk(GlobalData::kTokenKey);
}

bool SessionExpiry::expire(const std::string& sessionToken) {
    // A late reply to an earlier account's request must not end the session that replaced it.
    if (sessionToken != currentSessionToken()) {
        LOG_INFO("expired reply to a request of an ended session ignored");
        return false;
    }
    // Saved before the duplicate check, so a repeated report writes the flag again.
    GlobalData::saveToDisk_forKey("1", kExpiredFlagKey);
    {
        std::lock_guard lock(mutex_);
        // Of several replies failing at once, only the first inserts the token and goes on to
        // schedule a notice.
        if (!noticed_.insert(sessionToken).second) {
            LOG_DEBUG("session already reported expired");
            return false;
        }
    }
    LOG_INFO("session expired: {} in {} s", kNotificationName, kNoticeDelay);
    // The notice is the expired account's: once that account has left (帐号切换, 好 on a session ended
    // elsewhere), it would end nothing of its own and only stand over the login screen or the next account.
    os::dispatch_after(kNoticeDelay, AccountScope::current().bind([] {
        os::NotificationCenter::defaultCenter().post(kNotificationName);
    }));
    return true;
}

void SessionExpiry::forgetReportedTokens() {
    std::lock_guard lock(mutex_);
    noticed_.clear();
}

}  // namespace lumesca
