/*
 * Fetches the start-up script, checks that it is usable text and hands it to the hot-patch engine,
 * which gives the verdict.
 */
#include "frame/HotPatchLoader.h"

#include "foundation/Log.h"
#include "foundation/ServerEndpoints.h"
#include "foundation/Utf8.h"
#include "platform/net/HttpClient.h"

namespace lumesca {

std::string HotPatchLoader::scriptURL() {
    return serverBaseUrl(ServerRole::TerminalGateway) + kScriptPath;
}

std::optional<sdk::HotPatchEngine::Verdict> HotPatchLoader::load() {
    const std::string url = scriptURL();
    net::HttpResponse response = client_.fetch(net::HttpRequest::get(url), kTimeoutSeconds);
    if (!response.succeeded() || response.body.empty() || !isValidUtf8(response.body)) {
        return std::nullopt;
    }
    auto& engine = sdk::HotPatchEngine::shared();
    // Reached only with a usable body, so a failed fetch leaves the engine unstarted.
    engine.startEngine();
    // The body is moved away, so response.body must not be read after this. A refusal is still
    // returned as a verdict, not as an empty result.
    const auto verdict = engine.evaluateScript(std::move(response.body), url);
    if (verdict != sdk::HotPatchEngine::Verdict::Accepted) {
        LOG_WARN("the hot-patch script from {} was refused", url);
    }
    return verdict;
}

}  // namespace lumesca
