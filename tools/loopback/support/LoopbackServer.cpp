#include "support/LoopbackServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/net/URLResolution.h"
#include "platform/os/AsciiCase.h"
#include "support/LoopbackWorkers.h"
#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

bool sameName(std::string_view left, std::string_view right) {
    return std::ranges::equal(
        left, right, [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::optional<std::string> lookUp(const LoopbackFields& list, std::string_view name) {
    const auto found =
        std::ranges::find_if(list, [&](const auto& entry) { return sameName(entry.first, name); });
    return found == list.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// One "name=value&..." text as a form sends it, every pair in its order, a repeated one as often as it was
// sent: a signature covers them all. A "+" is a space, as in every form body.
void appendFormPairs(std::string_view text, LoopbackFields& fields) {
    const auto decoded = [](std::string_view component) {
        std::string spaced(component);
        std::ranges::replace(spaced, '+', ' ');
        return net::percentDecoded(spaced);
    };
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            fields.emplace_back(decoded(pair), std::string());
        } else {
            fields.emplace_back(decoded(pair.substr(0, equals)), decoded(pair.substr(equals + 1)));
        }
    }
}

// The query's fields, then a form body's: the library's own parsed fields are sorted by name and keep one
// of two identical pairs.
LoopbackFields formFieldsOf(const httplib::Request& request) {
    LoopbackFields fields;
    const std::string_view target = request.target;
    if (const std::size_t query = target.find('?'); query != std::string_view::npos) {
        appendFormPairs(target.substr(query + 1), fields);
    }
    if (os::asciiLowercase(request.get_header_value("Content-Type"))
            .starts_with("application/x-www-form-urlencoded")) {
        appendFormPairs(request.body, fields);
    }
    return fields;
}

LoopbackRequest viewOf(const httplib::Request& request) {
    LoopbackRequest view{
        .method = request.method, .path = request.path, .target = request.target, .body = request.body};
    view.headers.assign(request.headers.begin(), request.headers.end());
    view.fields = formFieldsOf(request);
    for (const auto& [name, part] : request.files) {
        view.parts.push_back({part.name, part.filename, part.content_type, part.content});
    }
    return view;
}

// The library's defaults give a client 5 s to finish its TLS handshake, to send its request and to read the
// reply. A client on two busy cores under the sanitizers can take longer, and the connection was then dropped
// under a test that was only slow. No wait of a test outlasts these, so a stuck connection still ends.
constexpr auto kConnectionPatience = 2 * kRealTimeCeiling;
// Requests held inside a handler each keep a worker: enough for the client's whole concurrency limit at once,
// with room for a second client.
constexpr std::size_t kWorkerCount = 16;

}  // namespace

std::optional<std::string> LoopbackRequest::header(std::string_view name) const {
    return lookUp(headers, name);
}

std::optional<std::string> LoopbackRequest::field(std::string_view name) const {
    return lookUp(fields, name);
}

const LoopbackPart* LoopbackRequest::part(std::string_view name) const {
    const auto found = std::ranges::find(parts, name, &LoopbackPart::name);
    return found == parts.end() ? nullptr : &*found;
}

struct LoopbackServer::Engine {
    std::unique_ptr<httplib::Server> server;
    bool secure = false;
    int port = -1;
    std::mutex mutex;  // guards handlers and otherwise
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Handler>> handlers;
    std::shared_ptr<Handler> otherwise;
    std::shared_ptr<FaultPicker> faults;
    std::jthread listener;
    socket_t listeningSocket = -1;
    // A fault's pause may outlast a client's patience by far: it ends early when the server stops, so
    // stopping never waits for one.
    std::mutex pauseMutex;
    std::condition_variable pauseEnds;
    bool stopping = false;  // guarded by pauseMutex

    static constexpr int kListenBacklog = 128;

    void start(int wantedPort) {
        if (!server->is_valid()) {
            throw std::runtime_error("the loopback server cannot start (certificate or key unusable?)");
        }
        server->set_keep_alive_max_count(1);
        server->set_keep_alive_timeout(kConnectionPatience.count());
        server->set_read_timeout(kConnectionPatience);
        server->set_write_timeout(kConnectionPatience);
        // The library takes ownership of the queue it is given and deletes it when the server stops.
        server->new_task_queue = [] { return new LoopbackWorkers(kWorkerCount); };
        // Every connection serves one request, so a burst of parallel requests is a burst of connections.
        // Debian's httplib is compiled with a listen backlog of 5, which drops some of them and leaves their
        // clients waiting a second to try again: remember the socket and widen its backlog once bound.
        // The library's default options set SO_REUSEPORT, which would let a second server bind a given port
        // that is already taken and share its connections: SO_REUSEADDR alone refuses that bind.
        server->set_socket_options([this](socket_t socket) {
            int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listeningSocket = socket;
        });
        const auto route = [this](const httplib::Request& request, httplib::Response& response) {
            dispatch(request, response);
        };
        server->Get(".*", route);
        server->Post(".*", route);
        server->Put(".*", route);
        server->Patch(".*", route);
        server->Delete(".*", route);
        server->Options(".*", route);
        if (wantedPort > 0) {
            port = server->bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1;
        } else {
            port = server->bind_to_any_port("127.0.0.1");
        }
        if (port <= 0) {
            throw std::runtime_error(wantedPort > 0
                                         ? "cannot listen on 127.0.0.1:" + std::to_string(wantedPort) +
                                               " (is the port taken?)"
                                         : std::string("the loopback server cannot bind to 127.0.0.1"));
        }
        if (listeningSocket >= 0) {
            ::listen(listeningSocket, kListenBacklog);
        }
        listener = std::jthread([this] { server->listen_after_bind(); });
        // stop() is ignored until the server runs: wait for it, so the destructor can always stop it.
        const auto limit = std::chrono::steady_clock::now() + kRealTimeCeiling;
        while (!server->is_running() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void dispatch(const httplib::Request& request, httplib::Response& response) {
        std::shared_ptr<Handler> handler;
        std::shared_ptr<FaultPicker> picker;
        {
            std::lock_guard lock(mutex);
            const auto found = handlers.find({request.method, request.path});
            handler = found != handlers.end() ? found->second : otherwise;
            picker = faults;
        }
        if (!handler) {
            response.status = 404;
            response.set_content("no handler for " + request.method + " " + request.path, "text/plain");
            return;
        }
        const LoopbackRequest view = viewOf(request);
        const LoopbackFault fault = picker ? (*picker)(view) : LoopbackFault{};
        LoopbackResponse answer;
        // A delayed request the server stopped under is never handled, as with a server gone.
        if (fault.kind == LoopbackFault::Kind::Refuse ||
            (fault.kind == LoopbackFault::Kind::Delay && !pause(fault.pause))) {
            answer.hangUp = true;
        } else {
            try {
                answer = (*handler)(view);
            } catch (const std::exception& failure) {
                answer = LoopbackResponse{.status = 500, .body = failure.what()};
            }
            spoil(answer, fault);
        }
        response.status = answer.status;
        // The library cuts a body to the single range asked for, but leaves a status that was set alone:
        // such a reply is a partial one.
        if (answer.status == 200 && request.ranges.size() == 1 && !answer.hangUp) {
            response.status = 206;
        }
        for (const auto& [name, value] : answer.headers) {
            response.set_header(name, value);
        }
        if (answer.hangUp) {
            // A body provider that gives up before its first byte makes the server drop the connection.
            constexpr std::size_t kPromisedLength = 1;
            response.set_content_provider(kPromisedLength, "text/plain",
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        } else if (answer.holdAfter) {
            holdBody(request, response, std::move(answer));
        } else if (answer.contentType.empty()) {
            response.body = std::move(answer.body);
        } else {
            response.set_content(std::move(answer.body), answer.contentType);
        }
    }

    // Waits out a fault's pause, or until the server stops. Whether the server still runs.
    bool pause(std::chrono::milliseconds length) {
        std::unique_lock lock(pauseMutex);
        return !pauseEnds.wait_for(lock, length, [this] { return stopping; });
    }

    // A reply that meets its fault on the way out; one a test already holds or cuts is left as it is.
    void spoil(LoopbackResponse& answer, const LoopbackFault& fault) {
        if (answer.hangUp || answer.holdAfter) {
            return;
        }
        const std::size_t half = answer.body.size() / 2;
        switch (fault.kind) {
            case LoopbackFault::Kind::Reset:
                answer.hangUp = true;
                return;
            case LoopbackFault::Kind::Cut:
                answer.hangUp = half == 0;
                answer.holdAfter = half;
                answer.midBody = [] { return false; };
                return;
            case LoopbackFault::Kind::Stall:
                answer.holdAfter = half;
                answer.midBody = [this, length = fault.pause] { return pause(length); };
                return;
            case LoopbackFault::Kind::None:
            case LoopbackFault::Kind::Delay:
            case LoopbackFault::Kind::Refuse:
                return;
        }
    }

    // Serves the body (or the single range asked for) through a provider that stops once at the hold.
    static void holdBody(const httplib::Request& request, httplib::Response& response, LoopbackResponse answer) {
        auto body = std::make_shared<const std::string>(std::move(answer.body));
        auto held = std::make_shared<bool>(false);
        const std::size_t holdAt = *answer.holdAfter;
        std::size_t first = 0;
        if (request.ranges.size() == 1) {
            const auto from = request.ranges.front().first;
            if (from >= 0 && static_cast<std::size_t>(from) < body->size()) {
                first = static_cast<std::size_t>(from);
            }
        }
        response.set_content_provider(
            body->size(), answer.contentType.empty() ? "application/octet-stream" : answer.contentType,
            [body, held, holdAt, first, midBody = std::move(answer.midBody)](
                std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                const std::size_t sent = offset - std::min(offset, first);
                if (sent >= holdAt && !*held) {
                    *held = true;
                    if (midBody && !midBody()) {
                        return false;
                    }
                }
                std::size_t chunk = std::min(length, kHeldChunk);
                if (!*held) {
                    chunk = std::min(chunk, holdAt - sent);
                }
                return sink.write(body->data() + offset, chunk);
            });
    }

    static constexpr std::size_t kHeldChunk = 16 * 1024;

    ~Engine() {
        {
            std::lock_guard lock(pauseMutex);
            stopping = true;
        }
        pauseEnds.notify_all();
        if (listener.joinable()) {
            server->stop();
            listener.join();
        }
    }
};

LoopbackServer::LoopbackServer(Scheme scheme, int port)
    : LoopbackServer(scheme == Scheme::Https ? TestCertificateAuthority::shared().loopbackIdentity()
                                             : TlsIdentity{},
                     port) {}

LoopbackServer::LoopbackServer(const TlsIdentity& identity, int port) : engine_(std::make_unique<Engine>()) {
    engine_->secure = !identity.certificateFile.empty();
    if (engine_->secure) {
        engine_->server = std::make_unique<httplib::SSLServer>(identity.certificateFile.c_str(),
                                                               identity.privateKeyFile.c_str());
    } else {
        engine_->server = std::make_unique<httplib::Server>();
    }
    engine_->start(port);
}

LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::on(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(engine_->mutex);
    engine_->handlers[{std::move(method), std::move(path)}] = std::make_shared<Handler>(std::move(handler));
}

void LoopbackServer::onAnyOther(Handler handler) {
    std::lock_guard lock(engine_->mutex);
    engine_->otherwise = std::make_shared<Handler>(std::move(handler));
}

void LoopbackServer::setFaults(FaultPicker picker) {
    std::lock_guard lock(engine_->mutex);
    engine_->faults = picker ? std::make_shared<FaultPicker>(std::move(picker)) : nullptr;
}

int LoopbackServer::port() const {
    return engine_->port;
}

std::string LoopbackServer::hostAndPort() const {
    return "127.0.0.1:" + std::to_string(engine_->port);
}

std::string LoopbackServer::baseUrl() const {
    return (engine_->secure ? "https://" : "http://") + hostAndPort();
}

}  // namespace lumesca::test
