/*
 * Imitates a push service inside the process: the key and token are just stored, and binding
 * produces an answer later. bindChannel() either queues that answer on the main loop or holds it
 * for answerHeldBinds(); both routes take the outcome from outcomeNow() and finish in answer(),
 * which stores the ids and calls the completion.
 */
#include "platform/sdk/CloudPush.h"

#include <utility>

#include "platform/os/RunLoop.h"

namespace sdk {
namespace {

// The service's own default answer: the channel and user of this install.
constexpr const char* kDefaultChannelId = "3887652214730529134";
constexpr const char* kDefaultUserId = "725389041157782210";

}  // namespace

CloudPush::BindOutcome CloudPush::BindOutcome::success(std::string channelId, std::string userId,
                                                       std::string appId) {
    return {std::nullopt, std::move(channelId), std::move(userId), std::move(appId)};
}

CloudPush::BindOutcome CloudPush::BindOutcome::failure(std::string error) {
    return {std::move(error), {}, {}, {}};
}

CloudPush& CloudPush::shared() {
    static CloudPush instance;
    return instance;
}

void CloudPush::registerChannel(std::string apiKey, int pushMode, bool debug) {
    apiKey_ = std::move(apiKey);
    pushMode_ = pushMode;
    debug_ = debug;
}

void CloudPush::registerDeviceToken(std::vector<std::uint8_t> token) {
    deviceToken_ = std::move(token);
}

CloudPush::BindOutcome CloudPush::outcomeNow() const {
    // A chosen outcome wins even without a device token and applies to later binds until it is
    // replaced or reset.
    if (chosen_) {
        return *chosen_;
    }
    if (deviceToken_.empty()) {
        return BindOutcome::failure(kNoDeviceTokenError);
    }
    return BindOutcome::success(kDefaultChannelId, kDefaultUserId);
}

void CloudPush::bindChannel(BindCompletion completion) {
    ++bindCount_;
    if (holding_) {
        held_.push_back(std::move(completion));
        return;
    }
    // The outcome is worked out when the task runs, so a token registered after this call but
    // before that turn still counts.
    os::dispatch_main([this, completion = std::move(completion)] { answer(outcomeNow(), completion); });
}

void CloudPush::answer(const BindOutcome& outcome, const BindCompletion& completion) {
    nlohmann::json result = nlohmann::json::object();
    if (!outcome.error) {
        // Stored before the completion runs, so the getters already return the new ids there. A
        // failed bind leaves the earlier ids in place.
        channelId_ = outcome.channelId;
        userId_ = outcome.userId;
        appId_ = outcome.appId;
        result = {{"channel_id", channelId_}, {"user_id", userId_}, {"app_id", appId_}, {"error_code", 0}};
    } else {
        result = {{"error_code", 10002}, {"error_msg", *outcome.error}};
    }
    if (completion) {
        completion(result, outcome.error);
    }
}

std::size_t CloudPush::answerHeldBinds() {
    // Taken out first, because a completion may bind again while holding is on; that bind joins
    // the emptied held_ and waits for the next release instead of changing the list being walked.
    auto held = std::move(held_);
    held_.clear();
    for (const auto& completion : held) {
        answer(outcomeNow(), completion);
    }
    return held.size();
}

void CloudPush::reset() {
    apiKey_.clear();
    pushMode_ = 0;
    debug_ = false;
    deviceToken_.clear();
    channelId_.clear();
    userId_.clear();
    appId_.clear();
    chosen_.reset();
    holding_ = false;
    // Held completions are dropped without being called.
    held_.clear();
    bindCount_ = 0;
}

}  // namespace sdk
