#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// An absolute address ("scheme://" and the rest), as libcurl's URL parser accepts it. Text from servers
// and settings becomes a URL through withString, which refuses what is not one (no scheme, blanks, control
// characters, a malformed host or port), so code holding a URL need not check it again.
class URL {
  public:
    static std::optional<URL> withString(std::string_view text);

    // The text the URL was made from.
    const std::string& absoluteString() const { return text_; }

    bool operator==(const URL&) const = default;

  private:
    explicit URL(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

}  // namespace net
