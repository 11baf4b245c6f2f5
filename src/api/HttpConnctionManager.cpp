/*
 * Carries the application's server requests from a caller's URL and fields to its success or
 * failure callback. runCommand turns a command row into a URL and fields and picks a primitive for
 * it; form posts meet in postForm and GETs in get, and both end in send, which gives the request
 * to the queued or the direct client. The reply is decoded by decodeReply on the processing queue,
 * then judged by deliver on the main loop in the order account, error, session expiry, success.
 * What has to last until the reply travels in a Pending record and a shared SessionExpiry, so a
 * completion does not lean on the manager itself. One mutex-guarded slot holds the instance and
 * the transport the next one is built over.
 */
#include "api/HttpConnctionManager.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <mutex>

#include "api/ApiEndpoints.h"
#include "api/ChangeOwners.h"
#include "api/HttpConnctionManagerClients.h"
#include "api/RequestSignature.h"
#include "api/SessionExpiry.h"
#include "foundation/Config.h"
#include "foundation/Log.h"
#include "foundation/StringUrl.h"
#include "platform/net/HttpClient.h"
#include "platform/os/NotificationCenter.h"

namespace lumesca {
namespace {

// The one instance, and what the next one is built over.
struct ManagerSlot {
    std::mutex mutex;  // guards both fields
    // Null until the first sharedInstance(), and again after useTransportForTesting() until
    // somebody asks for the next one.
    std::unique_ptr<HttpConnctionManager> instance;
    // Copied into each instance and kept here, so it stays in force for later instances until it
    // is replaced; resetForTesting() puts it back to null.
    std::shared_ptr<net::Transport> transport;
};

// A function-local static is built at its first use, and only once even when threads race for it,
// so the slot is ready for a call made while other globals are still being initialised.
ManagerSlot& managerSlot() {
    static ManagerSlot slot;
    return slot;
}

// Handed out by netType() as data, not only as a label: a caller that compares against this text
// depends on its exact spelling.
constexpr const char* kNoNetwork = "没有网络";

// Commands name their secrets many ways ("password", "newPassword", "oldPwd", "pwd", "smsCode", "code",
// "token"): any field whose name mentions one is masked, whatever else it also masks.
bool isSecretField(std::string_view name) {
    // Compared in lower case, so "newPassword" and "NEWPASSWORD" are treated alike; the entries of
    // kSecretParts have to be lower case too or they would never match.
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // byte above 127 can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::string_view kSecretParts[] = {"password", "pwd", "code", "token"};
    // Two kinds of match: "extend" and "sig" must be the whole name, because "sig" as a part would
    // also hide a field like "design", while the listed parts match anywhere. "smsCode" becomes
    // "smscode", contains "code" and is masked; "classCode" is masked by the same rule.
    return lower == "extend" || lower == "sig" ||
           std::any_of(std::begin(kSecretParts), std::end(kSecretParts),
                       [&lower](std::string_view part) { return lower.find(part) != std::string::npos; });
}

// Secrets (password digests, SMS codes, tokens) never reach the log.
std::string loggableFields(const ApiFields& fields) {
    std::string text;
    // Keeps the order of the fields and ends each pair with a space, so {account: 7, pwd: x} gives
    // "account=7 pwd=" followed by the masked text and a space. An empty list gives an empty text.
    for (const auto& [name, value] : fields) {
        text += fmt::format("{}={} ", name, isSecretField(name) ? logging::maskSecret(value) : value);
    }
    return text;
}

// The picture an upload row was given, if any.
std::vector<std::string> picturesOf(std::optional<std::string> file) {
    std::vector<std::string> pictures;
    // Tests for presence, not length: an empty but present text still yields one picture, and only
    // an absent one yields the empty list.
    if (file) {
        pictures.push_back(std::move(*file));
    }
    return pictures;
}

}  // namespace

// ---- Instance ----

HttpConnctionManager& HttpConnctionManager::sharedInstance() {
    // Creation happens under the lock, so two first callers cannot build two instances. The
    // reference outlives the lock and stays valid until one of the testing calls drops the
    // instance.
    ManagerSlot& slot = managerSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.instance) {
        // Uses new because std::make_unique could not reach the private constructor.
        slot.instance.reset(new HttpConnctionManager(slot.transport));
    }
    return *slot.instance;
}

void HttpConnctionManager::useTransportForTesting(std::shared_ptr<net::Transport> transport) {
    ManagerSlot& slot = managerSlot();
    // Declared outside the locked block so that the old instance is destroyed after the mutex is
    // released. If its teardown ran under the lock, anything in it that asked for sharedInstance()
    // would wait for itself.
    std::unique_ptr<HttpConnctionManager> old;
    {
        std::lock_guard lock(slot.mutex);
        // Instance and transport change in one locked step; a concurrent sharedInstance()
        // therefore sees either the old pair or the new one, never an old instance with a new
        // transport.
        old = std::move(slot.instance);
        slot.transport = std::move(transport);
    }
}

void HttpConnctionManager::resetForTesting() {
    useTransportForTesting(nullptr);
}

HttpConnctionManager::HttpConnctionManager(std::shared_ptr<net::Transport> transport)
    : expiry_(std::make_shared<SessionExpiry>()), clients_(std::make_unique<Clients>(std::move(transport))) {}

// Defaulted here and not in the header, because destroying the std::unique_ptr needs the full
// definition of Clients.
HttpConnctionManager::~HttpConnctionManager() = default;

// ---- Sending ----

ApiOperationPtr HttpConnctionManager::send(net::HttpRequest request, bool queued, Pending pending) {
    // Set centrally, so a request built by any of the paths that end here carries the header
    // without its builder knowing about it.
    request.headers.set("Accept", "application/json");
    // Copied when the request is sent: a later setTimeoutInterval() leaves requests already under
    // way as they are.
    request.timeoutSeconds = timeoutInterval_;
    // The id starts at 0 because the client gives the real one only when send() returns. The URL
    // is copied now, since the request is moved away further down.
    auto operation = std::make_shared<ApiOperation>(ApiOperation{0, request.url, queued});
    // Shares the object the caller receives, so the id filled in below is also the one the failure
    // callback sees.
    pending.operation = operation;
    // Fixed at sending, not at reply time: if the user has logged in again by the time an expiry
    // code arrives, it must be held against the session that asked. deliver() dereferences this
    // value, so it has to be filled before the request leaves.
    if (!pending.sessionToken) {
        pending.sessionToken = SessionExpiry::currentSessionToken();
    }
    net::HttpClient& client = queued ? *clients_->queued : *clients_->direct;
    // Decoding runs on the processing queue and touches nothing but the reply; the callbacks then run on
    // the main loop.
    // Held by the completion: until it has run, the end of the account cancels the request.
    const auto running = clients_->forTheAccount.take();
    // The completion captures pending, a share of expiry_ and running, but not this. decodeReply
    // and deliver are static for the same reason: nothing in the completion reads the manager's
    // members.
    const auto id = client.send(
        std::move(request),
        // Runs once: the callbacks move on to the main loop, so whatever they hold is released there.
        [pending = std::move(pending), expiry = expiry_, running](net::HttpResponse response) mutable {
            // Works on the processing queue, so neither the caller's callbacks nor application
            // state may be touched before the hop to the main loop.
            auto [value, error] = decodeReply(pending, response);
            os::dispatch_main([pending = std::move(pending), expiry = std::move(expiry),
                               value = std::move(value), error = std::move(error)]() mutable {
                deliver(pending, *expiry, std::move(value), std::move(error));
            });
        },
        net::CompletionTarget::queue(*clients_->processing));
    // Written after the request is already out. With calls made from the main thread, deliver()
    // cannot run before this function returns to the loop, so callbacks find the id in place.
    operation->id = id;
    // Has to follow send(), which is what produces the id that the end of the account needs to
    // cancel by.
    AccountRequests::sent(running, client, id);
    return operation;
}

std::pair<nlohmann::json, std::optional<ApiError>> HttpConnctionManager::decodeReply(
    const Pending& pending, const net::HttpResponse& response) {
    // Reads only the form and top-level rule from pending; the callbacks and the operation are
    // left for deliver().
    switch (pending.form) {
        case ReplyForm::Plain: {
            // Neither decrypted nor checked for a top-level kind: the decoder gets the response
            // alone.
            auto decoded = ReplyDecoder::decodePlain(response);
            return {std::move(decoded.value), std::move(decoded.error)};
        }
        case ReplyForm::Decoded: {
            auto decoded = ReplyDecoder::decodeEncrypted(response, pending.topLevel);
            return {std::move(decoded.value), std::move(decoded.error)};
        }
        case ReplyForm::EncryptedOnly: {
            auto decoded = ReplyDecoder::decodeEncrypted(response, pending.topLevel);
            // The first decoding only decides whether the reply counts as a failure. Its value is
            // then thrown away and the body is decrypted again under the strict rule, whose result
            // is returned without an error, so success may be called with nothing in hand.
            if (decoded.error) {
                return {nullptr, std::move(decoded.error)};
            }
            // Logs the kind of JSON value, such as "object", and not its content.
            LOG_DEBUG("responseObject=={}",
                      decoded.value.is_null() ? "(nothing)" : decoded.value.type_name());
            return {ReplyDecoder::decryptStrictly(response.body), std::nullopt};
        }
    }
    // Each listed form returns above; this line gives the function a result for a value outside
    // the enumeration.
    return {nullptr, std::nullopt};
}

void HttpConnctionManager::deliver(const Pending& pending, SessionExpiry& expiry, nlohmann::json value,
                                   std::optional<ApiError> error) {
    // Comes before the other checks, so a late reply for an account that has left can neither call
    // back nor end the session of the account that followed it.
    if (!pending.owner.stillWanted()) {
        LOG_DEBUG("reply to {} dropped: the account that asked has left", pending.operation->url);
        return;
    }
    if (error) {
        LOG_DEBUG("error=={} ({})", error->message, pending.operation->url);
        // A null callback is allowed: the App Store lookup passes one on purpose.
        if (pending.failure) {
            // Some uploads are started through functions that return nothing, so their callers
            // have no operation to compare with; for those reportsOperation is off and the
            // callback gets a null one.
            pending.failure(pending.reportsOperation ? pending.operation : nullptr, *error);
        }
        return;
    }
    // Signed and unsigned replies put their expiry code in different fields, so each rule has its
    // own test, and ExpiryRule::None makes both halves false. Such a reply then goes to the
    // success callback even when it carries an expiry code.
    const bool expired = (pending.rule == ExpiryRule::Signed && SessionExpiry::isExpiredSigned(value)) ||
                         (pending.rule == ExpiryRule::Unsigned && SessionExpiry::isExpiredUnsigned(value));
    if (expired) {
        // Looks at the URL text as the caller wrote it, not the resolved address. For an exempt
        // path the session is left alone and neither callback runs.
        if (pending.rule == ExpiryRule::Signed && SessionExpiry::isExemptPath(pending.callersUrl)) {
            LOG_DEBUG("expired reply to {} dropped", pending.callersUrl);
            return;
        }
        // The callbacks stay silent: the app answers the expiry notice instead.
        expiry.expire(*pending.sessionToken);
        return;
    }
    // The remaining case: the account is still there, there is no error and the session holds. The
    // value may still be null, so callbacks must test it before reading members.
    if (pending.success) {
        pending.success(value);
    }
}

// The common road of the form posts. url is where the request goes and callersUrl is the text the
// caller gave; the two are kept apart because the expiry exemption is decided on the latter.
ApiOperationPtr HttpConnctionManager::postForm(std::string url, std::string callersUrl,
                                               const ApiFields& fields, ExpiryRule rule, SuccessBlock success,
                                               FailedBlock failure, std::optional<std::string> sessionToken) {
    LOG_DEBUG("parameters=={}", loggableFields(fields));
    LOG_DEBUG("URLString=={}", url);
    // A POST without fields keeps the JSON content type and sends no body.
    net::HttpRequest request = fields.empty()
                                   ? net::HttpRequest::postRaw(std::move(url), {}, "application/json")
                                   : net::HttpRequest::postForm(std::move(url), fields);
    Pending pending;
    pending.rule = rule;
    // Accepts a reply whether encrypted or not, and with any JSON value at the top level; the
    // direct uploads insist on containers instead.
    pending.form = ReplyForm::Decoded;
    pending.topLevel = ReplyDecoder::TopLevel::AnyValue;
    pending.callersUrl = std::move(callersUrl);
    pending.sessionToken = std::move(sessionToken);
    pending.success = std::move(success);
    pending.failure = std::move(failure);
    return send(std::move(request), true, std::move(pending));
}

// Goes to the direct client, so cancelAllReq() leaves these operations alone.
ApiOperationPtr HttpConnctionManager::get(std::string url, SuccessBlock success, FailedBlock failure) {
    Pending pending;
    pending.form = ReplyForm::Plain;
    pending.success = std::move(success);
    pending.failure = std::move(failure);
    return send(net::HttpRequest::get(std::move(url)), false, std::move(pending));
}

// ---- Request primitives ----

ApiOperationPtr HttpConnctionManager::startNormalPostWith_paragram_successedBlock_failedBolck(
    std::string_view url, const ApiFields& fields, SuccessBlock success, FailedBlock failure,
    std::optional<std::string> sessionToken) {
    // Signing comes last, over the finished field list; a field added after this point would not
    // have been given to addSigdic.
    return postForm(ApiEndpoints::resolve(url), std::string(url), addSigdic(fields), ExpiryRule::Signed,
                    std::move(success), std::move(failure), std::move(sessionToken));
}

ApiOperationPtr HttpConnctionManager::startNormalPostWithNoSig_paragram_successedBlock_failedBolck(
    std::string_view url, const ApiFields& fields, SuccessBlock success, FailedBlock failure) {
    // Passes the fields through untouched and lets send() read the session token, since this road
    // offers the caller no way to supply one.
    return postForm(ApiEndpoints::resolve(url), std::string(url), fields, ExpiryRule::Unsigned,
                    std::move(success), std::move(failure));
}

ApiOperationPtr HttpConnctionManager::startOLPostWith_paragram_successedBlock_failedBolck(
    std::string_view absoluteUrl, const ApiFields& fields, SuccessBlock success, FailedBlock failure) {
    return POSTWithAbsoluteUrl_parameters_success_failure(absoluteUrl, fields, std::move(success),
                                                          std::move(failure));
}

ApiOperationPtr HttpConnctionManager::POSTWithAbsoluteUrl_parameters_success_failure(
    std::string_view absoluteUrl, const ApiFields& fields, SuccessBlock success, FailedBlock failure) {
    // The URL is used for both roles and is not passed through resolve(), so a relative text would
    // not be completed with the gateway's folder here.
    return postForm(std::string(absoluteUrl), std::string(absoluteUrl), fields, ExpiryRule::Unsigned,
                    std::move(success), std::move(failure));
}

ApiOperationPtr HttpConnctionManager::startNormalGetWith_paragram_successedBlock_failedBolck(
    std::string_view url, const nlohmann::json&, SuccessBlock success, FailedBlock failure) {
    // Escapes the whole text once. A URL that is escaped already belongs to
    // startGetWith_paragram_successedBlock_failedBolck, which does not touch it.
    std::string escaped = StringUrl::escapedUrl(url);
    LOG_DEBUG("return=====request==={}", escaped);
    return get(std::move(escaped), std::move(success), std::move(failure));
}

ApiOperationPtr HttpConnctionManager::startGetWith_paragram_successedBlock_failedBolck(std::string_view url,
                                                                                       const nlohmann::json&,
                                                                                       SuccessBlock success,
                                                                                       FailedBlock failure) {
    return get(std::string(url), std::move(success), std::move(failure));
}

ApiOperationPtr HttpConnctionManager::runCommand(const CommandRow& row, const CommandArguments& arguments,
                                                 SuccessBlock success, FailedBlock failure,
                                                 std::optional<std::string> file,
                                                 std::string_view callersUrl) {
    // Needs both callbacks while they are still held here; each branch of the switch that sends
    // something moves them away.
    ChangeOwners::shared().bind(row, arguments, success, failure);
    BuiltCommand built = buildCommand(row, arguments, callersUrl);
    switch (row.primitive) {
        case CommandPrimitive::SignedPost:
            // ExtendFrom::Empty takes the same signed post as the other rows but with
            // ExpiryRule::None, which is why it calls postForm directly instead of the signed
            // primitive with its fixed rule.
            if (row.extend == ExtendFrom::Empty) {
                // Sent without a session (the account road before a login): an expiry code cannot end a
                // session, so the caller hears the reply and gets its screen back.
                return postForm(ApiEndpoints::resolve(built.url), built.url, addSigdic(built.fields),
                                ExpiryRule::None, std::move(success), std::move(failure));
            }
            // The session is the one whose token the form carries, without a second read of the record.
            return startNormalPostWith_paragram_successedBlock_failedBolck(
                built.url, built.fields, std::move(success), std::move(failure),
                built.accessToken ? std::optional(SessionExpiry::sessionTokenFor(built.accessToken))
                                  : std::nullopt);
        case CommandPrimitive::UnsignedPost:
            return startNormalPostWithNoSig_paragram_successedBlock_failedBolck(
                built.url, built.fields, std::move(success), std::move(failure));
        case CommandPrimitive::AbsoluteUrlPost:
            return startOLPostWith_paragram_successedBlock_failedBolck(
                built.url, built.fields, std::move(success), std::move(failure));
        // The three queued upload primitives return nothing, so the result is null. That means "no
        // handle", not "nothing sent": the callbacks still report the outcome.
        case CommandPrimitive::PictureUpload:
            startMulitDataPost_postFile_paragram_successedBlock_failedBolck(
                built.url, std::move(file), built.fields, std::move(success), std::move(failure));
            return nullptr;
        case CommandPrimitive::VoiceUpload:
            startVoiceMulitDataPost_postFile_paragram_successedBlock_failedBolck(
                built.url, std::move(file), built.fields, std::move(success), std::move(failure));
            return nullptr;
        case CommandPrimitive::VideoUpload:
            startVideoMulitDataPost_postFile_paragram_successedBlock_failedBolck(
                built.url, std::move(file), built.fields, std::move(success), std::move(failure));
            return nullptr;
        // Fields go as built, without a signature, and the file travels in the part "fileupload";
        // the picture or audio label comes from the primitive.
        case CommandPrimitive::DirectPictureUpload:
        case CommandPrimitive::DirectVoiceUpload:
            return postDirectUpload(std::move(built.url), built.fields, std::move(file), "fileupload",
                                    uploadedFileOf(row.primitive), ReplyDecoder::TopLevel::ContainersOnly,
                                    std::move(success), std::move(failure));
        // As the direct uploads, but the fields are signed first. addSigdic receives only the
        // fields, so the file bytes are no input to the signature.
        case CommandPrimitive::SignedDirectPictureUpload:
        case CommandPrimitive::SignedDirectAudioUpload:
        case CommandPrimitive::SignedDirectFieldsUpload:
            return postDirectUpload(std::move(built.url), addSigdic(built.fields), std::move(file),
                                    "fileupload", uploadedFileOf(row.primitive),
                                    ReplyDecoder::TopLevel::ContainersOnly, std::move(success),
                                    std::move(failure));
        // Differs from the direct uploads in the part name alone: "file" instead of "fileupload".
        case CommandPrimitive::AttachmentPictureUpload:
        case CommandPrimitive::AttachmentAudioUpload:
            return postDirectUpload(std::move(built.url), built.fields, std::move(file), "file",
                                    uploadedFileOf(row.primitive), ReplyDecoder::TopLevel::ContainersOnly,
                                    std::move(success), std::move(failure));
        // Without a file picturesOf gives an empty list and the fields go alone, where
        // postDirectUpload would fail for missing bytes.
        case CommandPrimitive::UnsignedPictureUpload:
            return postOwnMultipart(std::move(built.url), built.fields, "fileupload",
                                    picturesOf(std::move(file)), ReplyForm::Decoded, std::move(success),
                                    std::move(failure));
        case CommandPrimitive::PlainPicturesUpload:
            return postOwnMultipart(std::move(built.url), built.fields, "pic", picturesOf(std::move(file)),
                                    ReplyForm::Plain, std::move(success), std::move(failure));
        case CommandPrimitive::PlainGet:
            return get(std::move(built.url), std::move(success), std::move(failure));
        // Reports the failure on a later loop turn and not inside this call, so a caller can
        // finish setting up its state before the callback runs, as with a request that was really
        // sent.
        case CommandPrimitive::NotOffered:
            LOG_DEBUG("{} is not offered; nothing sent", row.command);
            failAtNextTurn(std::move(failure), ApiError{.kind = ApiError::Kind::NotOffered,
                                                        .message = "not offered",
                                                        .status = 0,
                                                        .transport = std::nullopt});
            return nullptr;
    }
    // Every primitive handled above returns; this serves a value outside the enumeration.
    return nullptr;
}

HttpConnctionManager::UploadedFile HttpConnctionManager::uploadedFileOf(CommandPrimitive primitive) {
    switch (primitive) {
        case CommandPrimitive::DirectPictureUpload:
        case CommandPrimitive::SignedDirectPictureUpload:
        case CommandPrimitive::AttachmentPictureUpload:
            return UploadedFile::Picture;
        case CommandPrimitive::DirectVoiceUpload:
        case CommandPrimitive::SignedDirectAudioUpload:
        case CommandPrimitive::AttachmentAudioUpload:
            return UploadedFile::Audio;
        // Of the primitives runCommand asks about, only SignedDirectFieldsUpload ends here: its
        // file is required but not sent.
        default:
            return UploadedFile::NotSent;
    }
}

// ---- Session, cancelling, network type, store lookups, raw scans ----

void HttpConnctionManager::logoutForTokenOutdate() {
    // Only posts the notice. It does not go through SessionExpiry::expire(), so no particular
    // session is named.
    os::NotificationCenter::defaultCenter().post(SessionExpiry::kNotificationName);
}

void HttpConnctionManager::cancelAllReq(const ApiOperationPtr& operation) {
    // Despite the name, one operation is cancelled. Null is accepted, and an operation of the
    // direct client is passed over, because its id belongs to another client and could name a
    // different request in the queued one.
    if (operation && operation->queued) {
        clients_->queued->cancel(operation->id);
    }
}

void HttpConnctionManager::checkNetConnected() {
    // The observer captures this, so its token is kept in a member. Calling again replaces the
    // token with the new registration's.
    reach_ = net::Reachability::shared().addObserver(
        [this](const net::NetworkState& state) { reachabilityChanged(state); });
    // Reads the present state at once; otherwise netType_ would stay unset until the network next
    // changed.
    reachabilityChanged(net::Reachability::shared().state());
}

void HttpConnctionManager::reachabilityChanged(const net::NetworkState& state) {
    switch (state.status) {
        case net::NetworkStatus::WiFi:
            netType_ = "WiFi";
            return;
        case net::NetworkStatus::Cellular:
            // Copies the technology's text as the platform reports it, so cellular has no single
            // fixed name in netType().
            netType_ = state.radioTechnology;
            return;
        case net::NetworkStatus::None:
            netType_ = kNoNetwork;
            return;
    }
}

void HttpConnctionManager::checkVersion_failedBolck(SuccessBlock success, FailedBlock failure) {
    // Hands the failure callback on, but the lookup it calls ignores that argument, so it is not
    // heard from here either.
    getInfoWithAPPId_successedBlock_failedBolck(Config::shared().appStoreId(), std::move(success),
                                                std::move(failure));
}

void HttpConnctionManager::getInfoWithAPPId_successedBlock_failedBolck(std::string_view appId,
                                                                       SuccessBlock success, FailedBlock) {
    // A failed lookup reports nothing: the version prompt simply does not appear.
    startGetWith_paragram_successedBlock_failedBolck(ApiEndpoints::appStoreLookup(appId), nullptr,
                                                     std::move(success), nullptr);
}

std::optional<std::string> HttpConnctionManager::valueForKey_Response(std::string_view key,
                                                                      std::string_view text) {
    const auto found = text.find(key);
    // The empty key is refused because find() would report it at position 0 and the scan would
    // return a piece of unrelated text.
    if (key.empty() || found == std::string_view::npos) {
        return std::nullopt;
    }
    // The 3 skips the key's closing quote, the colon and the value's opening quote. In {"ret":"0"}
    // the key ret is found at 2, so start is 2 + 3 + 3 = 8, the next quote is at 9 and the result
    // is "0". A space after the colon would shift this, so the text has to be compact JSON.
    const std::size_t start = found + key.size() + 3;
    // start may equal the size, which the search below then answers with nothing.
    if (start > text.size()) {
        return std::nullopt;
    }
    // Stops at the first quote, and a backslash before it is not looked at, so a value with an
    // escaped quote ends there.
    const auto end = text.find('"', start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(text.substr(start, end - start));
}

std::optional<std::string> HttpConnctionManager::valueForKey_Valuelen_Response(std::string_view key,
                                                                               std::size_t length,
                                                                               std::string_view text) {
    const auto found = text.find(key);
    if (key.empty() || found == std::string_view::npos) {
        return std::nullopt;
    }
    // Skips 2, the closing quote and the colon, because this form is for values without quotes. In
    // {"ret":-500} the key is at 2, start is 2 + 3 + 2 = 7, and a length of 4 gives "-500".
    const std::size_t start = found + key.size() + 2;
    // The order of the two tests matters: the sizes are unsigned, so with start beyond the end the
    // subtraction would wrap to a huge number and the length test would pass. Text shorter than
    // length gives nothing, not a cut value.
    if (start > text.size() || text.size() - start < length) {
        return std::nullopt;
    }
    return std::string(text.substr(start, length));
}

std::string HttpConnctionManager::newUrlWithCommandType(std::string_view command) {
    return ApiEndpoints::terminalClientPath(command);
}

}  // namespace lumesca
