/*
 * Turns raw loopback HTTP requests into calls that a test can answer and inspect. The routes
 * registered on server_ lead to handle(), which collects the form fields, checks the signature,
 * decrypts `extend`, works out the command, records the call, runs a handler and converts its
 * ServerReply into a LoopbackResponse. The free functions compute the field order, signatures and
 * reply cipher that this needs. mutex_ guards the handler table, the call log and the held gates,
 * and it is released before a handler runs or a gate is waited for.
 */
#include "support/LoopbackApiServer.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "foundation/CipherEngine.h"
#include "foundation/Config.h"
#include "foundation/DES3Util.h"
#include "foundation/DesUtil.h"
#include "foundation/StringMD5.h"
#include "platform/os/Base64.h"

namespace lumesca::test {
namespace {

// onCommand() appends a command name to this and handle() cuts the prefix off again, so the
// closing slash must stay for the remainder to be the bare name.
constexpr std::string_view kClientPathPrefix = "/Tarnwell/api/terminalClient/";

// Field names in the servers' order: runs of digits by value, everything else by character code.
bool serverOrderLess(std::string_view a, std::string_view b) {
    // The two names are walked in step. For "a2" and "a10" the letters match, then the runs "2"
    // and "10" are compared as numbers, so "a2" comes first although '1' is below '2'.
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && digit(a[ei])) {
                ++ei;
            }
            while (ej < b.size() && digit(b[ej])) {
                ++ej;
            }
            const std::string_view ra = a.substr(i, ei - i);
            const std::string_view rb = b.substr(j, ej - j);
            // Leading zeros are dropped so that length and then text decide the numeric order. No
            // run is converted to an integer, so a very long one cannot overflow.
            const auto trimmed = [](std::string_view run) {
                const auto first = run.find_first_not_of('0');
                // A run of zeros becomes empty, which ranks below any other number and makes "0"
                // and "00" equal in value.
                return first == std::string_view::npos ? std::string_view() : run.substr(first);
            };
            const std::string_view ta = trimmed(ra);
            const std::string_view tb = trimmed(rb);
            if (ta.size() != tb.size()) {
                return ta.size() < tb.size();
            }
            if (ta != tb) {
                return ta < tb;
            }
            // The runs may have equal values but different lengths, as "01" and "1" have, so each
            // index moves to the end of its own run.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) {
            // Compared as unsigned, so bytes above 0x7F sort after ASCII whether or not char is
            // signed.
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    // At least one name is used up here, so this puts a name before its own extensions: "a" before
    // "ab".
    if (a.size() - i != b.size() - j) {
        return a.size() - i < b.size() - j;
    }
    // Reached when the names differ at most in leading zeros. Plain comparison then puts "a01"
    // before "a1", so only identical names count as equivalent in the sort.
    return a < b;
}

// Form encoding in two passes: bytes outside the kept set become upper-case %XX, then the escape
// for a space becomes '+'. "x y=1" ends up as "x+y%3D1".
std::string percentEncoded(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            c == '-' || c == '_' || c == '.' || c == '*') {
            out += c;
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    // A percent sign in the input is already "%25" by now, so "%20" in `out` can only stand for a
    // space; the literal text "%20" has become "%2520" and is left alone.
    std::string spaced;
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (out.compare(k, 3, "%20") == 0) {
            spaced += '+';
            k += 2;
        } else {
            spaced += out[k];
        }
    }
    return spaced;
}

// Strips spaces but no other white space; a text made up of spaces becomes empty.
std::string trailingSpacesTrimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Tries the two decryptions in turn. An empty result counts as a failure, so the second one still
// gets its chance, and nullopt means that neither gave any text.
std::optional<std::string> decryptedExtend(const std::string& extend) {
    if (auto plain = DES3Util::decryptTimeError(extend); plain && !plain->empty()) {
        return trailingSpacesTrimmed(std::move(*plain));
    }
    const auto keys = Config::shared().crypto();
    if (auto plain = DesUtil::decryptUseDES_key(extend, keys.classSpaceKey); plain && !plain->empty()) {
        return trailingSpacesTrimmed(std::move(*plain));
    }
    return std::nullopt;
}

LoopbackResponse responseOf(const ServerReply& reply) {
    LoopbackResponse response;
    response.status = reply.status;
    response.contentType = reply.contentType;
    response.headers = reply.headers;
    // The callback is set together with the hold position, and its result tells the server whether
    // to go on with the body (true) or cut the connection (false).
    if (reply.bodyHoldAfter) {
        response.holdAfter = reply.bodyHoldAfter;
        // The gate is captured as a shared pointer and the flag by value, because the ServerReply
        // is a local of handle() and is gone by the time the body is being sent.
        response.midBody = [gate = reply.bodyGate, cut = reply.cutAtHold] {
            if (gate) {
                gate->wait();
            }
            return !cut;
        };
    }
    switch (reply.form) {
        case ServerReply::Form::Encrypted:
            response.body = encryptReply(reply.body.dump());
            break;
        case ServerReply::Form::Plain:
            response.body = reply.body.dump();
            break;
        case ServerReply::Form::Raw:
            response.body = reply.raw;
            break;
    }
    return response;
}

}  // namespace

// Opening is final, as nothing sets the flag back: later waits return at once. The lock is
// released before the notification so that woken waiters can take it straight away.
void ReplyGate::open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

// The predicate is tested before sleeping, so a gate opened earlier does not block. Running into
// the limit looks the same to the caller as an opened gate.
void ReplyGate::wait(double limit) {
    std::unique_lock lock(mutex_);
    opened_.wait_for(lock, std::chrono::duration<double>(limit), [&] { return open_; });
}

// Leaves `form` at its default, which is Encrypted; the other factories have to set theirs.
ServerReply ServerReply::encrypted(nlohmann::json body) {
    ServerReply reply;
    reply.body = std::move(body);
    return reply;
}

ServerReply ServerReply::plain(nlohmann::json body) {
    ServerReply reply;
    reply.body = std::move(body);
    reply.form = Form::Plain;
    return reply;
}

ServerReply ServerReply::redirect(std::string location) {
    ServerReply reply = rawText("", "text/html");
    reply.status = 302;
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

ServerReply ServerReply::rawText(std::string text, std::string contentType) {
    ServerReply reply;
    reply.form = Form::Raw;
    reply.raw = std::move(text);
    reply.contentType = std::move(contentType);
    return reply;
}

ServerReply ServerReply::httpError(int status) {
    ServerReply reply = rawText("<html><body>error</body></html>", "text/html");
    reply.status = status;
    return reply;
}

// Gives the first field of that name. A field that is present but empty yields an empty string,
// not nullopt; values() is there for repeated names.
std::optional<std::string> ServerCall::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> ServerCall::values(std::string_view name) const {
    std::vector<std::string> found;
    for (const auto& [key, value] : fields) {
        if (key == name) {
            found.push_back(value);
        }
    }
    return found;
}

// "abc,1,2" gives "abc". Without a comma, find() returns npos and substr() hands back the whole
// text.
std::optional<std::string> ServerCall::token() const {
    if (!extendPlain) {
        return std::nullopt;
    }
    return extendPlain->substr(0, extendPlain->find(','));
}

namespace {

// "name=value" of every field, in the servers' order of names.
std::string loopbackSortedFieldPairs(const LoopbackFields& fields) {
    // Sorts a copy, so the caller's fields keep the order received. The pairs are joined without a
    // separator: b=2 and a=1 become "a=1b=2".
    LoopbackFields sorted = fields;
    // The sort is stable, so repeated names stay in the order received, which the digest depends
    // on.
    std::ranges::stable_sort(sorted,
                             [](const auto& a, const auto& b) { return serverOrderLess(a.first, b.first); });
    std::string text;
    for (const auto& [name, value] : sorted) {
        text += name + "=" + value;
    }
    return text;
}

std::string loopbackUpperCaseMD5(const std::string& text) {
    std::string digest = MD5Hash(text);
    std::ranges::transform(digest, digest.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    return digest;
}

}  // namespace

// The salt is appended before encoding, so it is percent-encoded along with the pairs, as are the
// '=' signs. Changing the order of these steps changes the digest.
std::string expectedSignature(const LoopbackFields& fieldsWithoutSignature) {
    return loopbackUpperCaseMD5(percentEncoded(loopbackSortedFieldPairs(fieldsWithoutSignature) +
                                               Config::shared().crypto().signatureSalt));
}

// Shares the field order with expectedSignature(), so a change to serverOrderLess() affects both
// kinds of signature.
std::string expectedPageSignature(const LoopbackFields& fieldsWithoutSignature) {
    return loopbackUpperCaseMD5(loopbackSortedFieldPairs(fieldsWithoutSignature));
}

std::string encryptReply(std::string_view plainText) {
    const auto keys = Config::shared().crypto();
    const auto cipherText =
        cipher::tripleDesCbc(cipher::Direction::Encrypt, bytesOf(plainText), keys.responseKey, keys.iv);
    // A cipher failure shows up as an empty body, not as an exception.
    return cipherText ? os::base64Encode(textOf(*cipherText)) : std::string();
}

LoopbackApiServer::LoopbackApiServer(LoopbackServer::Scheme scheme, int port) : server_(scheme, port) {}

// closing_ is set and the gates are copied under one lock, so a reply arriving at holdAt() is
// either in the copy or sees closing_ and does not wait.
LoopbackApiServer::~LoopbackApiServer() {
    std::vector<std::shared_ptr<ReplyGate>> held;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        held = heldAt_;
    }
    // Opened without mutex_ held, because the woken threads take it to remove their entries from
    // heldAt_. The copied pointers keep the gates alive meanwhile.
    for (const auto& gate : held) {
        gate->open();
    }
}

// Passes no direct handler, so the command is looked up at each request and handlers may be set
// before or after the route.
void LoopbackApiServer::routeCommandsAt(std::string path) {
    server_.on("POST", std::move(path),
               [this](const LoopbackRequest& request) { return handle(request, nullptr); });
}

void LoopbackApiServer::onCommand(std::string command, Handler handler) {
    // Built first because `command` is moved into the map below.
    const std::string clientPath = std::string(kClientPathPrefix) + command;
    {
        std::lock_guard lock(mutex_);
        // A replaced handler stays alive for a request that is already running it, since handle()
        // holds its own shared pointer.
        commands_[std::move(command)] = std::make_shared<Handler>(std::move(handler));
    }
    server_.on("POST", clientPath,
               [this](const LoopbackRequest& request) { return handle(request, nullptr); });
}

// Must not be called from a command's handler: that run is itself counted, so the wait would not
// end. Handlers set with onPath() are neither forgotten nor waited for.
void LoopbackApiServer::forgetCommands() {
    std::unique_lock lock(mutex_);
    commands_.clear();
    unrouted_.reset();
    // The table is emptied first so that no new run can start. The wait releases mutex_, which
    // finishing handlers need to lower the count.
    commandsIdle_.wait(lock, [this] { return runningCommands_ == 0; });
}

// Requests arriving by this route still go through commands_ first, so a known `commandtype` sent
// to an unknown path reaches its own handler.
void LoopbackApiServer::onUnrouted(Handler handler) {
    {
        std::lock_guard lock(mutex_);
        unrouted_ = std::make_shared<Handler>(std::move(handler));
    }
    server_.onAnyOther([this](const LoopbackRequest& request) { return handle(request, nullptr); });
}

void LoopbackApiServer::onPath(std::string path, Handler handler) {
    // Both routes share this one handler and keep it alive. Passing it as `direct` makes handle()
    // skip the command table.
    auto shared = std::make_shared<Handler>(std::move(handler));
    const auto route = [this, shared](const LoopbackRequest& request) {
        return handle(request, shared.get());
    };
    server_.on("GET", path, route);
    server_.on("POST", std::move(path), route);
}

void LoopbackApiServer::setOffline(bool offline) {
    std::lock_guard lock(mutex_);
    offline_ = offline;
}

void LoopbackApiServer::setRecording(bool recording) {
    std::lock_guard lock(mutex_);
    recording_ = recording;
}

// `direct` is the handler of an onPath() route; null means that the handler is looked up by
// command.
LoopbackResponse LoopbackApiServer::handle(const LoopbackRequest& request, const Handler* direct) {
    {
        std::lock_guard lock(mutex_);
        if (offline_) {
            return LoopbackResponse{.hangUp = true};
        }
    }
    ServerCall call;
    call.request = request;
    if (request.parts.empty()) {
        call.fields = request.fields;
    } else {
        for (const auto& part : request.parts) {
            // Parts with a file name stay out of the fields and so out of the signature; a handler
            // finds them in call.request.
            if (part.fileName.empty()) {
                call.fields.emplace_back(part.name, part.content);
            }
        }
    }
    // Every field called "sig" is left out here, while the first one is the signature that gets
    // checked.
    LoopbackFields unsignedFields;
    for (const auto& [name, value] : call.fields) {
        if (name == "sig") {
            call.hasSignature = true;
        } else {
            unsignedFields.emplace_back(name, value);
        }
    }
    if (call.hasSignature) {
        const auto signature = call.field("sig");
        // A page of the service, asked for by its path rather than as a command, is signed the way the
        // app's web container signs the pages it opens.
        const bool page = !call.field("commandtype") && !request.path.starts_with(kClientPathPrefix);
        call.signatureValid = signature == expectedSignature(unsignedFields) ||
                              (page && signature == expectedPageSignature(unsignedFields));
    }
    if (const auto extend = call.field("extend")) {
        call.extendPlain = decryptedExtend(*extend);
    }
    // The field wins over the path. With neither a field nor the client prefix, the whole path
    // serves as the command, so lastCall() can find page requests by path.
    if (const auto command = call.field("commandtype")) {
        call.command = *command;
    } else if (request.path.starts_with(kClientPathPrefix)) {
        call.command = request.path.substr(kClientPathPrefix.size());
    } else {
        call.command = request.path;
    }

    std::shared_ptr<Handler> routed;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the lookup and the refusal below, so calls answered with 404 or a
        // signature error appear in the log too.
        if (recording_) {
            calls_.push_back(call);
        }
        // Lookup and count share one lock: forgetCommands() either empties the table before this
        // or sees the run and waits for it.
        if (direct == nullptr) {
            const auto found = commands_.find(call.command);
            routed = found != commands_.end() ? found->second : unrouted_;
            if (routed) {
                ++runningCommands_;
            }
        }
    }
    const Handler* handler = direct != nullptr ? direct : routed.get();
    // Comes before the signature check, so an unknown command gets 404 even when its signature is
    // wrong.
    if (handler == nullptr) {
        return LoopbackResponse{.status = 404, .body = "no handler for " + call.command};
    }
    // The lambda bounds the life of CommandRun: its destructor lowers the count on each way out,
    // including an exception, and before the gate is waited for.
    const ServerReply reply = [&] {
        // A command's handler counts as running until it returns (not while its reply waits at a gate).
        struct CommandRun {
            LoopbackApiServer* server;
            ~CommandRun() {
                if (server != nullptr) {
                    {
                        std::lock_guard lock(server->mutex_);
                        --server->runningCommands_;
                    }
                    server->commandsIdle_.notify_all();
                }
            }
        };
        const CommandRun run{routed ? this : nullptr};
        // A signed request whose signature does not check out is refused, as the real gateway does.
        if (call.hasSignature && !call.signatureValid) {
            return ServerReply::encrypted({{"result", "0"}, {"msg", "sig error"}});
        }
        return (*handler)(call);
    }();
    if (reply.gate) {
        holdAt(reply.gate);
    }
    return responseOf(reply);
}

void LoopbackApiServer::holdAt(const std::shared_ptr<ReplyGate>& gate) {
    {
        std::lock_guard lock(mutex_);
        if (closing_) {
            return;
        }
        // Each held reply adds its own entry, even for a shared gate, so the erase below always
        // finds one to remove.
        heldAt_.push_back(gate);
    }
    // Waits without mutex_, as other requests and the destructor need it in the meantime.
    gate->wait();
    std::lock_guard lock(mutex_);
    heldAt_.erase(std::ranges::find(heldAt_, gate));
}

std::vector<ServerCall> LoopbackApiServer::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t LoopbackApiServer::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

// Searches from the newest call backwards, and finds nothing for calls that came while recording
// was off.
std::optional<ServerCall> LoopbackApiServer::lastCall(std::string_view command) const {
    std::lock_guard lock(mutex_);
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->command == command) {
            return *it;
        }
    }
    return std::nullopt;
}

LoopbackApiServers::LoopbackApiServers(int gatewayPort) : gateway(LoopbackServer::Scheme::Http, gatewayPort) {
    gateway.routeCommandsAt("/Tarnwell/api/terminal");
    gateway.routeCommandsAt("/Tarnwell/api/terminal/");
    gateway.routeCommandsAt("/Tarnwell/api/client/articles");
    classSpace.routeCommandsAt("/classSpace/module/terminalTYPT/terminalTYPT");
    onlineChat.routeCommandsAt("/Tarnwell/api/terminal");
}

// `downloads` has no entry here, so a test has to take that address from the server itself.
nlohmann::json LoopbackApiServers::configPatch() const {
    return {{"servers",
             {{"terminalGateway", gateway.hostAndPort()},
              {"apiServer", apiServer.hostAndPort()},
              {"legacyInterfaces", legacyInterfaces.hostAndPort()},
              {"classSpace", classSpace.hostAndPort()},
              {"fileHost", fileHost.hostAndPort()},
              {"onlineChat", onlineChat.hostAndPort()},
              {"appStoreLookup", appStoreLookup.hostAndPort()},
              {"classSpaceMedia", classSpaceMedia.hostAndPort()},
              {"webPages", webPages.hostAndPort()}}}};
}

}  // namespace lumesca::test
