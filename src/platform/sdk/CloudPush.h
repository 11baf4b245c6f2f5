#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// The cloud push service: the app registers with its API key, hands over the device token and binds the
// push channel; the service then reports the channel id and user id that address this install.
//
// The service's answer to a bind is the test's to choose (setBindOutcome); by default a bind with a device
// token succeeds and one without fails, as the service would. Answers arrive on the main loop at its next
// turn, or when the test releases them (holdBinds / answerHeldBinds). Main thread only.
class CloudPush {
  public:
    // The result dictionary and, when the bind failed, the error's description.
    using BindCompletion =
        std::function<void(const nlohmann::json& result, const std::optional<std::string>& error)>;

    struct BindOutcome {
        std::optional<std::string> error;  // none: the bind succeeds
        std::string channelId;
        std::string userId;
        std::string appId;

        static BindOutcome success(std::string channelId, std::string userId, std::string appId = "lumesca");
        static BindOutcome failure(std::string error);
    };

    static CloudPush& shared();

    void registerChannel(std::string apiKey, int pushMode, bool debug);
    void registerDeviceToken(std::vector<std::uint8_t> token);
    void bindChannel(BindCompletion completion);

    // What the service reported at the last successful bind; empty before.
    std::string channelId() const { return channelId_; }
    std::string userId() const { return userId_; }
    std::string appId() const { return appId_; }

    // Testing.
    const std::string& apiKey() const { return apiKey_; }
    int pushMode() const { return pushMode_; }
    bool isDebug() const { return debug_; }
    const std::vector<std::uint8_t>& deviceToken() const { return deviceToken_; }
    std::size_t bindCount() const { return bindCount_; }
    void setBindOutcome(std::optional<BindOutcome> outcome) { chosen_ = std::move(outcome); }
    // Keeps answers back until answerHeldBinds().
    void holdBinds(bool hold) { holding_ = hold; }
    std::size_t answerHeldBinds();
    void reset();

    static constexpr const char* kNoDeviceTokenError = "no device token";

  private:
    CloudPush() = default;
    BindOutcome outcomeNow() const;
    void answer(const BindOutcome& outcome, const BindCompletion& completion);

    std::string apiKey_;
    int pushMode_ = 0;
    bool debug_ = false;
    std::vector<std::uint8_t> deviceToken_;
    std::string channelId_;
    std::string userId_;
    std::string appId_;
    std::optional<BindOutcome> chosen_;
    bool holding_ = false;
    std::vector<BindCompletion> held_;
    std::size_t bindCount_ = 0;
};

}  // namespace sdk
