#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {

// Holds replies until the test opens it (or the server goes away), so a test can make a reply late.
class ReplyGate {
  public:
    void open();
    // Waits at most `limit` seconds of real time.
    void wait(double limit = kRealTimeCeilingSeconds);

  private:
    std::mutex mutex_;  // guards open_
    std::condition_variable opened_;
    bool open_ = false;
};

// What a loopback API server answers.
struct ServerReply {
    enum class Form {
        Encrypted,  // the body's JSON text, 3DES-encrypted with the response key, Base64
        Plain,      // the body's JSON text as it is
        Raw,        // `raw` byte for byte
    };

    nlohmann::json body = nlohmann::json::object();
    Form form = Form::Encrypted;
    std::string raw;
    int status = 200;
    std::string contentType = "application/json;charset=UTF-8";
    // Header fields sent besides the content type (a redirect's Location).
    LoopbackFields headers;
    std::shared_ptr<ReplyGate> gate;  // when set, the reply waits for it
    // When set, the body stops after this many bytes until `bodyGate` opens (at once without one), then
    // goes on, or, with cutAtHold, the connection is cut there.
    std::optional<std::size_t> bodyHoldAfter;
    std::shared_ptr<ReplyGate> bodyGate;
    bool cutAtHold = false;

    static ServerReply encrypted(nlohmann::json body);
    static ServerReply plain(nlohmann::json body);
    static ServerReply rawText(std::string text, std::string contentType);
    static ServerReply httpError(int status);
    // A 302 to `location`.
    static ServerReply redirect(std::string location);
};

// A request as an API server saw it, with the client's conventions taken apart.
struct ServerCall {
    LoopbackRequest request;
    // The `commandtype` field, else the last segment of a terminal client path.
    std::string command;
    // The form fields, or the text parts of a multipart form, in the order received.
    LoopbackFields fields;
    // Whether the fields carried a "sig", and whether it is the signature of the other fields.
    bool hasSignature = false;
    bool signatureValid = false;
    // The decrypted `extend` ("token,yyyyMMddHHmmss,random"), when it decrypts with the gateway's key or the
    // class-space key.
    std::optional<std::string> extendPlain;

    std::optional<std::string> field(std::string_view name) const;
    // The token part of the decrypted `extend`.
    std::optional<std::string> token() const;
    // The values of every field of that name, in order.
    std::vector<std::string> values(std::string_view name) const;
};

// One of the client's servers on a loopback port: it checks the signature and decrypts `extend` of what it
// receives, routes commands by `commandtype` or by path to handlers the test sets, and answers as they say.
// Requests without a handler get 404, or go to the onUnrouted handler when there is one. Every call is
// recorded.
class LoopbackApiServer {
  public:
    using Handler = std::function<ServerReply(const ServerCall& call)>;

    explicit LoopbackApiServer(LoopbackServer::Scheme scheme, int port = 0);
    LoopbackApiServer(const LoopbackApiServer&) = delete;
    LoopbackApiServer& operator=(const LoopbackApiServer&) = delete;
    ~LoopbackApiServer();

    // POSTs to `path` are routed by their `commandtype` field to onCommand handlers.
    void routeCommandsAt(std::string path);
    // A command, by `commandtype` at every routed path and by "/Tarnwell/api/terminalClient/<command>".
    void onCommand(std::string command, Handler handler);
    // Any method, by exact path.
    void onPath(std::string path, Handler handler);
    // Every request that no onCommand or onPath handler takes, on any path and method: a server that answers
    // from a table of its own looks the call up there.
    void onUnrouted(Handler handler);
    // Forgets every onCommand and onUnrouted handler (their commands are answered 404 from now on) and waits
    // until none of
    // them is still running: a test whose handlers reach into the test object calls it before that object
    // goes, since a request sent late may still be handled on a server thread.
    void forgetCommands();

    // Down: every request is cut off after its reply's headers, unrecorded, until the server is back up.
    void setOffline(bool offline);
    // Recording is on from the start; long runs switch it off to keep memory flat.
    void setRecording(bool recording);
    // Every request from now on meets the fault `picker` names, before any of the above.
    void setFaults(LoopbackServer::FaultPicker picker) { server_.setFaults(std::move(picker)); }

    std::vector<ServerCall> calls() const;
    std::size_t callCount() const;
    // The last call of that command; nothing when none came.
    std::optional<ServerCall> lastCall(std::string_view command) const;

    std::string hostAndPort() const { return server_.hostAndPort(); }
    std::string url(std::string_view path) const { return server_.url(path); }

  private:
    LoopbackResponse handle(const LoopbackRequest& request, const Handler* direct);
    // Waits for the gate on a server thread; the destructor opens it, so stopping never waits for a test
    // that forgot to.
    void holdAt(const std::shared_ptr<ReplyGate>& gate);

    mutable std::mutex mutex_;  // guards the fields up to server_
    std::map<std::string, std::shared_ptr<Handler>, std::less<>> commands_;
    std::shared_ptr<Handler> unrouted_;
    std::vector<ServerCall> calls_;
    std::vector<std::shared_ptr<ReplyGate>> heldAt_;
    bool closing_ = false;
    bool offline_ = false;
    bool recording_ = true;
    int runningCommands_ = 0;
    std::condition_variable commandsIdle_;
    // Last, so it goes first: its threads, woken from held replies by the destructor, still find the fields
    // above while it joins them.
    LoopbackServer server_;
};

// Every server of the client at once, as the configuration names them: the terminal gateway (its terminal
// and terminal client paths and the articles path routed by command), the API server, the legacy interfaces
// server, the class-space host (its terminal routed by command), the file host, the online-chat host (its
// terminal routed by command), the App Store lookup, a host for plain downloads, the class space's
// media server and the service's web-page host. configPatch() points the client's configuration at them.
struct LoopbackApiServers {
    // `gatewayPort` 0 lets the system pick the gateway's port, as it does for every other server.
    explicit LoopbackApiServers(int gatewayPort = 0);

    LoopbackApiServer gateway;
    LoopbackApiServer apiServer{LoopbackServer::Scheme::Http};
    LoopbackApiServer legacyInterfaces{LoopbackServer::Scheme::Http};
    LoopbackApiServer classSpace{LoopbackServer::Scheme::Https};
    LoopbackApiServer fileHost{LoopbackServer::Scheme::Https};
    LoopbackApiServer onlineChat{LoopbackServer::Scheme::Http};
    LoopbackApiServer appStoreLookup{LoopbackServer::Scheme::Https};
    LoopbackApiServer downloads{LoopbackServer::Scheme::Http};
    LoopbackApiServer classSpaceMedia{LoopbackServer::Scheme::Http};
    LoopbackApiServer webPages{LoopbackServer::Scheme::Http};

    nlohmann::json configPatch() const;
};

// The servers' side of the signature, computed on its own from the fields received.
std::string expectedSignature(const LoopbackFields& fieldsWithoutSignature);
// The service's web pages' side of the signature the app's web container sends with a page it opens: the
// fields in the same order, without salt or encoding. A request for a path (not a command) may carry either.
std::string expectedPageSignature(const LoopbackFields& fieldsWithoutSignature);
// The servers' side of the reply cipher: 3DES-CBC with the response key, Base64.
std::string encryptReply(std::string_view plainText);

}  // namespace lumesca::test
