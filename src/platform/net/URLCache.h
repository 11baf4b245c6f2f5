#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The process-wide cache of responses that web pages load through, by URL. Pages that must not show an
// older copy empty it. Safe from any thread.
class URLCache {
  public:
    static URLCache& shared();

    void storeCachedResponse(std::string url, std::string body);
    std::optional<std::string> cachedResponse(std::string_view url) const;
    std::size_t count() const;
    void removeAllCachedResponses();

  private:
    URLCache() = default;

    mutable std::mutex mutex_;  // guards responses_
    std::map<std::string, std::string, std::less<>> responses_;
};

}  // namespace net
