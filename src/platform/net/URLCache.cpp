/*
 * Keeps bodies in one map behind one mutex, which each method that touches the map holds until it
 * returns. Lookups hand out copies, so a result outlives a later clear; storing under a known URL
 * replaces its body.
 */
#include "platform/net/URLCache.h"

namespace net {

URLCache& URLCache::shared() {
    static URLCache cache;
    return cache;
}

void URLCache::storeCachedResponse(std::string url, std::string body) {
    const std::lock_guard lock(mutex_);
    responses_[std::move(url)] = std::move(body);
}

std::optional<std::string> URLCache::cachedResponse(std::string_view url) const {
    const std::lock_guard lock(mutex_);
    const auto found = responses_.find(url);
    return found == responses_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::size_t URLCache::count() const {
    const std::lock_guard lock(mutex_);
    return responses_.size();
}

void URLCache::removeAllCachedResponses() {
    const std::lock_guard lock(mutex_);
    responses_.clear();
}

}  // namespace net
