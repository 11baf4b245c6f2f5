#pragma once

#include <optional>
#include <string>

#include "platform/sdk/HotPatchEngine.h"

namespace net {
class HttpClient;
}

namespace lumesca {

// The patch script that start-up fetches from the app server. It is fetched with a short time-out, so a
// launch without network is barely held up, and only handed to the hot-patch engine, which records it and
// runs nothing (and refuses a script that came over plain HTTP).
class HotPatchLoader {
  public:
    static constexpr const char* kScriptPath = "/Tarnwell_share/hotfix/ios/ioshotfix.js";
    // Real seconds the launch waits for the script at most.
    static constexpr double kTimeoutSeconds = 3.0;

    explicit HotPatchLoader(net::HttpClient& client) : client_(client) {}

    // "<terminal gateway>/Tarnwell_share/hotfix/ios/ioshotfix.js".
    static std::string scriptURL();

    // Fetches the script; a 2xx reply whose body is UTF-8 text starts the engine and is handed to it.
    // Returns the engine's verdict, or nothing when no script came (no network, no answer, an error status,
    // an empty or non-text body), which the launch skips silently.
    std::optional<sdk::HotPatchEngine::Verdict> load();

  private:
    net::HttpClient& client_;
};

}  // namespace lumesca
