#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestCertificateAuthority.h"

namespace lumesca::test {

using LoopbackFields = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data request; text parts have no file name and usually no content type.
struct LoopbackPart {
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string content;
};

// A request as the server received it.
struct LoopbackRequest {
    std::string method;
    std::string path;    // without the query, decoded
    std::string target;  // the request target as sent: path and query, still escaped
    std::string body;  // byte for byte
    LoopbackFields headers;
    LoopbackFields fields;  // query fields and form-encoded body fields, decoded
    std::vector<LoopbackPart> parts;

    // Looked up without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    std::optional<std::string> field(std::string_view name) const;
    const LoopbackPart* part(std::string_view name) const;
};

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";  // empty: no Content-Type field
    LoopbackFields headers;
    // Closes the connection right after the status line and headers, so the client gets no complete reply.
    bool hangUp = false;
    // When set, the body stops after this many bytes (of the part asked for) until `midBody` answers: true
    // sends the rest, false cuts the connection there. Ranged requests are answered as for any body.
    std::optional<std::size_t> holdAfter;
    std::function<bool()> midBody;
};

// How a request goes wrong on a server that misbehaves on purpose.
struct LoopbackFault {
    enum class Kind {
        None,
        Delay,   // the handler runs after `pause`
        Stall,   // the body stops halfway for `pause`, then goes on
        Cut,     // the connection ends halfway through the body
        Reset,   // the handler runs, then the connection ends before any of the body
        Refuse,  // the handler never runs and the connection ends before any of the body: the client can
                 // tell it from a reset only by what the server did, which for a refusal is nothing
    };
    Kind kind = Kind::None;
    std::chrono::milliseconds pause{0};
};

// An HTTP or HTTPS server on 127.0.0.1 with a port the system picks (or a given one), listening from construction until
// destruction; the destructor stops it and joins every thread it ran. Tests set a handler per method and
// path at any time; requests without one get 404. Handlers run on the server's threads, several at once.
//
// Each connection serves one request (the server answers "Connection: close"), so stopping never waits for
// an idle client.
class LoopbackServer {
  public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest& request)>;
    // Picks the fault of each request that has a handler, on the server's threads, several at once.
    using FaultPicker = std::function<LoopbackFault(const LoopbackRequest& request)>;
    enum class Scheme { Http, Https };

    // HTTPS uses TestCertificateAuthority::shared()'s identity for 127.0.0.1 and localhost. `port` 0 lets
    // the system pick one. Throws std::runtime_error when it cannot listen (a port already taken).
    explicit LoopbackServer(Scheme scheme = Scheme::Http, int port = 0);
    // HTTPS with the given certificate and key.
    explicit LoopbackServer(const TlsIdentity& identity, int port = 0);
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    void on(std::string method, std::string path, Handler handler);
    // Every request no handler of its method and path takes, instead of 404.
    void onAnyOther(Handler handler);
    // Every request from now on meets the fault `picker` names; an empty picker ends the faults.
    void setFaults(FaultPicker picker);

    int port() const;
    // "127.0.0.1:port", the form server configuration takes.
    std::string hostAndPort() const;
    // "http://127.0.0.1:port" or "https://127.0.0.1:port".
    std::string baseUrl() const;
    std::string url(std::string_view path) const { return baseUrl() + std::string(path); }

  private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lumesca::test
