/*
 * Answers a chat client's HTTP calls under /ClientAPI/ with scripted replies or, when none is
 * queued, with built-in ones, and records each request. The constructor routes every call to
 * answer(), which logs the request, takes the next scripted reply and otherwise turns to
 * defaultReply(). A built-in login issues a session id and registers it with the broker as the
 * password for the returned identification, so the login's answer is what the client connects
 * with. Settings, scripts and records share one mutex, and one condition variable wakes both
 * waiting tests and held replies.
 */
#include "support/LoopbackChatServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/os/Clock.h"
#include "support/LoopbackBroker.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

// An absent part gives nullopt while a present but empty one gives an empty string, so the two can
// be told apart.
std::optional<std::string> partContent(const LoopbackRequest& request, std::string_view name) {
    const LoopbackPart* part = request.part(name);
    return part ? std::optional<std::string>(part->content) : std::nullopt;
}

struct LoopbackChatServer::State {
    struct User {
        std::int32_t userid = 0;
        std::string prefix;
        std::string identification;  // empty: the prefix and the user id
    };

    mutable std::mutex mutex;  // guards everything below
    mutable std::condition_variable changed;
    std::map<std::string, User> users;
    std::map<std::string, std::deque<ChatServerReply>, std::less<>> scripts;
    // The transparent comparator lets lookups by string_view work without building a string.
    std::map<std::string, std::vector<LoopbackRequest>, std::less<>> calls;
    std::vector<std::string> sessionIds;
    std::optional<std::int64_t> serverTime;
    LoginObserver loginObserver;
    // A count, not a flag: a held reply waits for it to change, so one release frees those already
    // waiting and none that come later.
    std::uint64_t releases = 0;
    bool closing = false;
    int uploads = 0;
};

ChatServerReply ChatServerReply::json(const nlohmann::json& body) { return ChatServerReply{200, body.dump()}; }

ChatServerReply ChatServerReply::text(std::string body, std::string contentType) {
    return ChatServerReply{200, std::move(body), std::move(contentType)};
}

ChatServerReply ChatServerReply::httpError(int status) { return ChatServerReply{status, "{}"}; }

ChatServerReply ChatServerReply::silence() {
    ChatServerReply reply;
    reply.hangUp = true;
    return reply;
}

ChatServerReply ChatServerReply::heldBack() const {
    ChatServerReply reply = *this;
    reply.held = true;
    return reply;
}

LoopbackChatServer::LoopbackChatServer(LoopbackBroker* broker) : state_(std::make_unique<State>()), broker_(broker) {
    for (const char* call : {kLogin, kLogout, kUpload, kTime}) {
        // `call` is captured by value because the loop variable is gone when a request arrives.
        server_.on("POST", std::string("/ClientAPI/") + call,
                   [this, call](const LoopbackRequest& request) { return answer(call, request); });
    }
}

LoopbackChatServer::~LoopbackChatServer() {
    {
        std::lock_guard lock(state_->mutex);
        // Set under the lock so that a held reply cannot check the flag, miss the notification and
        // then sleep on to the ceiling.
        state_->closing = true;
    }
    state_->changed.notify_all();
}

void LoopbackChatServer::addUser(const std::string& account, std::int32_t userid, const std::string& prefix) {
    std::lock_guard lock(state_->mutex);
    // Replaces an earlier entry for the account. The identification stays empty, so login builds
    // it: prefix "ab" and id 7 give "ab7".
    state_->users[account] = State::User{userid, prefix};
}

void LoopbackChatServer::addAccountUser(const std::string& account, std::int32_t userid) {
    std::lock_guard lock(state_->mutex);
    state_->users[account] = State::User{userid, "", account};
}

void LoopbackChatServer::script(const std::string& call, std::vector<ChatServerReply> replies) {
    std::lock_guard lock(state_->mutex);
    auto& queue = state_->scripts[call];
    // Added behind replies still queued; each call uses up one.
    queue.insert(queue.end(), replies.begin(), replies.end());
}

void LoopbackChatServer::setServerTime(std::optional<std::int64_t> seconds) {
    std::lock_guard lock(state_->mutex);
    state_->serverTime = seconds;
}

void LoopbackChatServer::setLoginObserver(LoginObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->loginObserver = std::move(observer);
}

void LoopbackChatServer::releaseHeld() {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->releases;
    }
    state_->changed.notify_all();
}

LoopbackResponse LoopbackChatServer::answer(const std::string& call, const LoopbackRequest& request) {
    ChatServerReply reply;
    {
        std::unique_lock lock(state_->mutex);
        // Recorded before any holding, so a test can wait for the call to arrive and then release
        // its reply.
        state_->calls[call].push_back(request);
        auto script = state_->scripts.find(call);
        const bool scripted = script != state_->scripts.end() && !script->second.empty();
        if (scripted) {
            reply = script->second.front();
            script->second.pop_front();
        }
        state_->changed.notify_all();
        if (reply.held) {
            const std::uint64_t releases = state_->releases;
            // Ends at the ceiling too, and the reply then goes out as if released.
            state_->changed.wait_for(lock, kRealTimeCeiling,
                                     [&] { return state_->closing || state_->releases != releases; });
        }
        if (!scripted) {
            // defaultReply() takes this same non-recursive mutex, so keeping it here would
            // deadlock.
            lock.unlock();
            reply = defaultReply(call, request);
        }
    }
    LoopbackResponse response;
    response.status = reply.status;
    response.body = reply.body;
    response.contentType = reply.contentType;
    response.hangUp = reply.hangUp;
    return response;
}

ChatServerReply LoopbackChatServer::defaultReply(const std::string& call, const LoopbackRequest& request) {
    std::unique_lock lock(state_->mutex);
    if (call == kLogin) {
        const auto user = state_->users.find(request.field("account").value_or(""));
        if (user == state_->users.end()) {
            return ChatServerReply::json({{"result", 3}});
        }
        const std::string identification = user->second.identification.empty()
                                               ? user->second.prefix + std::to_string(user->second.userid)
                                               : user->second.identification;
        // Ids are never removed, so the size gives unique numbers: "session-1", then "session-2".
        const std::string sessionId = "session-" + std::to_string(state_->sessionIds.size() + 1);
        state_->sessionIds.push_back(sessionId);
        const nlohmann::json body = {{"result", 0},
                                     {"sessionid", sessionId},
                                     {"userid", user->second.userid},
                                     {"identification", identification},
                                     {"prefix", user->second.prefix}};
        const LoginObserver observer = state_->loginObserver;
        // The observer runs unlocked so that it may call back into this server; everything needed
        // from the user entry was copied before this.
        lock.unlock();
        if (broker_) {
            // Done before the reply is returned, so the credentials already hold when the client
            // reads them.
            broker_->acceptUser(identification, sessionId);
        }
        if (observer) {
            observer(identification);
        }
        return ChatServerReply::json(body);
    }
    if (call == kUpload) {
        return ChatServerReply::json({{"result", "upload/" + std::to_string(++state_->uploads) + ".jpg"}});
    }
    if (call == kTime) {
        return ChatServerReply::json({{"time", state_->serverTime.value_or(static_cast<std::int64_t>(os::now()))}});
    }
    return ChatServerReply::json({{"result", 0}});
}

std::vector<LoopbackRequest> LoopbackChatServer::calls(std::string_view call) const {
    std::lock_guard lock(state_->mutex);
    const auto found = state_->calls.find(call);
    return found == state_->calls.end() ? std::vector<LoopbackRequest>{} : found->second;
}

std::size_t LoopbackChatServer::callCount(std::string_view call) const { return calls(call).size(); }

// Counts calls since construction, not from now; false when the ceiling passes first.
bool LoopbackChatServer::waitForCalls(std::string_view call, std::size_t count) const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, kRealTimeCeiling, [&] {
        const auto found = state_->calls.find(call);
        return found != state_->calls.end() && found->second.size() >= count;
    });
}

// Holds built-in logins only, in order of issue; a scripted login reply adds nothing here.
std::vector<std::string> LoopbackChatServer::issuedSessionIds() const {
    std::lock_guard lock(state_->mutex);
    return state_->sessionIds;
}

}  // namespace lumesca::test
