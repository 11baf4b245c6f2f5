#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"

namespace lumesca::test {

class LoopbackBroker;

// The content of a multipart request's part of that name (uploads carry their fields as parts).
std::optional<std::string> partContent(const LoopbackRequest& request, std::string_view name);

// One scripted answer of the chat HTTP server.
struct ChatServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    bool hangUp = false;  // closes the connection before any reply: the client sees a failed exchange
    bool held = false;    // waits until releaseHeld() (or the server's end) before answering

    static ChatServerReply json(const nlohmann::json& body);
    static ChatServerReply text(std::string body, std::string contentType);
    static ChatServerReply httpError(int status);
    static ChatServerReply silence();
    ChatServerReply heldBack() const;
};

// The chat service's HTTP server on a loopback port: "ClientAPI/checkuserpwd", "ClientAPI/cancellationuserinfo",
// "ClientAPI/uploadfile" and "ClientAPI/gettime", each named here by its last segment. Every call is
// recorded with its fields and parts. A call answers with the next reply scripted for it, else by default:
//
// - checkuserpwd: an account added with addUser gets result 0, its user id, identification prefix + user id,
//   its prefix and a new session id "session-<n>", which the broker (when given) accepts for that
//   identification from then on; any other account gets result 3.
// - cancellationuserinfo: result 0.  - gettime: "time" = the process clock's whole seconds, or the set time.
// - uploadfile: "result" = "upload/<n>.jpg", n counting from 1.
class LoopbackChatServer {
  public:
    // Told of every login the server accepts, on the server's thread, before the reply goes out: the
    // identification the client will connect to the broker as.
    using LoginObserver = std::function<void(const std::string& identification)>;

    static constexpr const char* kLogin = "checkuserpwd";
    static constexpr const char* kLogout = "cancellationuserinfo";
    static constexpr const char* kUpload = "uploadfile";
    static constexpr const char* kTime = "gettime";

    explicit LoopbackChatServer(LoopbackBroker* broker = nullptr);
    LoopbackChatServer(const LoopbackChatServer&) = delete;
    LoopbackChatServer& operator=(const LoopbackChatServer&) = delete;
    ~LoopbackChatServer();

    void addUser(const std::string& account, std::int32_t userid, const std::string& prefix = "");
    // A user whose identification is the account itself, with an empty prefix: the app's chat accounts
    // ("1034_" and the user id), so the ids the app keeps and the ids on the wire agree.
    void addAccountUser(const std::string& account, std::int32_t userid);
    // Replies used in order by the next calls of that name; the defaults answer once they are used up.
    void script(const std::string& call, std::vector<ChatServerReply> replies);
    void setServerTime(std::optional<std::int64_t> seconds);
    // Lets every held reply go.
    void releaseHeld();
    // Replaces the observer of accepted logins; an empty one tells nobody.
    void setLoginObserver(LoginObserver observer);
    // Every call from now on meets the fault `picker` names, before its scripted or default reply.
    void setFaults(LoopbackServer::FaultPicker picker) { server_.setFaults(std::move(picker)); }

    std::vector<LoopbackRequest> calls(std::string_view call) const;
    std::size_t callCount(std::string_view call) const;
    // Waits in real time (at the generous ceiling) until `count` calls of that name came.
    bool waitForCalls(std::string_view call, std::size_t count) const;
    // The session ids issued so far, in order.
    std::vector<std::string> issuedSessionIds() const;

    std::string hostAndPort() const { return server_.hostAndPort(); }

  private:
    struct State;
    LoopbackResponse answer(const std::string& call, const LoopbackRequest& request);
    ChatServerReply defaultReply(const std::string& call, const LoopbackRequest& request);

    std::unique_ptr<State> state_;
    LoopbackBroker* broker_;
    LoopbackServer server_;  // last: stops (and joins its handlers) before the state goes
};

}  // namespace lumesca::test
