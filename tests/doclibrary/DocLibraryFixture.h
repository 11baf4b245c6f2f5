#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/UiDriver.h"
#include "support/UiFixture.h"

namespace ui {
class ViewController;
}

namespace lumesca::test {

// The text encoded as GB 18030, as the library's text documents come.
std::string gb18030Bytes(const std::string& utf8);

// The document library against the servers on loopback ports, with the manual clock and a temporary
// sandbox. A parent is logged in; the library's paths are answered in plain JSON.
class DocLibraryFixture : public UiFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Every call of "wenku/<path>" is answered with `body` as plain JSON.
    void answer(const std::string& path, const nlohmann::json& body);
    void answerWith(const std::string& path, std::function<ServerReply(const ServerCall&)> reply);
    std::vector<ServerCall> calls(const std::string& path) const;
    // The values of one field over every call, in the order the server saw them.
    std::vector<std::string> fieldOfCalls(const std::string& path, const std::string& field) const;
    static void storeSchoolType(std::optional<nlohmann::json> schoolType);
    // The front-most alert as "title/message", pressed away with the button of that title (the first
    // button when empty); "none" when no alert shows.
    std::string takeAlert(const std::string& button = {});

    // Runs the main loop until `done` holds (real time capped).
    static bool waitUntil(const std::function<bool()>& done);

    LoopbackApiServers servers;
    std::shared_ptr<ui::ViewController> root;
    std::unique_ptr<UiDriver> driver;

  private:
    ScopedSandbox sandbox_;
    std::optional<ScopedConfig> config_;
};

}  // namespace lumesca::test
