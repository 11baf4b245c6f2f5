#pragma once

#include <string>

namespace lumesca {

// The user agent every web view of the app sends: the platform web view's own, followed by the app's mark
// and short version.
class WebUserAgent {
  public:
    static constexpr const char* kDefaultsKey = "UserAgent";
    static constexpr const char* kAppMark = " Tarnwell/v";

    // Builds the user agent, registers it as the standard defaults' "UserAgent" and returns it.
    static std::string registerDefault();
};

}  // namespace lumesca
