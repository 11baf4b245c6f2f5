#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "LocalStack.h"
#include "SchoolStore.h"
#include "api/ApiTypes.h"
#include "support/SandboxFixture.h"
#include "support/ScopedConfig.h"
#include "support/ScratchDirectory.h"

namespace lumesca::test {

// The local stack's servers in this process over a scratch data folder, with the client's configuration
// pointed at them. The client's calls run on the main loop of the test.
class SchoolStackFixture : public SandboxFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Stops the servers and closes the store, then opens both again on the same folder (reseeded when asked),
    // as a restarted stack would.
    void restart(bool reseed = false);

    // Logs in as the seeded account with the seeded password and keeps the session where the client's
    // commands read it. Whether the stack accepted it.
    bool logIn(const std::string& account, const std::string& userType);

    // The reply of one client command, once it came; nothing when the request failed or `orUntil` came true
    // first (an expired session never reaches the caller).
    using Command = std::function<void(SuccessBlock, FailedBlock)>;
    static std::optional<nlohmann::json> ask(const Command& command,
                                             const std::function<bool()>& orUntil = {});

    localstack::SchoolStore& store() { return *store_; }

  private:
    void open(bool reseed);

    ScratchDirectory data_{"lumesca-school-content"};
    std::unique_ptr<localstack::SchoolStore> store_;
    std::unique_ptr<localstack::LocalStack> stack_;
    std::optional<ScopedConfig> config_;
};

// Whether the reply is the store's acceptance ("result" "1").
bool accepted(const std::optional<nlohmann::json>& reply);

}  // namespace lumesca::test
