/*
 * Carries out one job on a libcurl easy handle. configure() turns the request into options; its
 * steps share failure_, which makes later set() calls do nothing, so the outcome can be checked
 * once at the end. While the transfer runs, the static callbacks get the object back from the user
 * pointer, gather the reply's header fields and pass head and body to the job. finish() builds the
 * result and report() lets the first one through. The handle holds raw pointers into this object,
 * which must therefore outlive the transfer.
 */
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/net/CurlErrors.h"
#include "platform/net/CurlTrust.h"
#include "platform/os/TextTrim.h"

namespace net {
namespace {

constexpr long kMaxRedirects = 10;
// One day is 86,400,000 milliseconds, which still fits a 32-bit long.
constexpr double kLongestTimeoutSeconds = 24.0 * 3600.0;

}  // namespace

// curl_easy_init() may return null; configure() and finish() check for it.
CurlTransfer::CurlTransfer(TransportJob job) : job_(std::move(job)), easy_(curl_easy_init()) {}

CurlTransfer::~CurlTransfer() = default;

// curl_easy_setopt() is variadic and converts nothing, so `value` must already have the type the
// option expects: hence the 1L literals and the casts at the calls. The first failure is kept and
// later options are skipped.
template <typename Value>
void CurlTransfer::set(CURLoption option, Value value) {
    if (!failure_.empty()) {
        return;
    }
    if (const CURLcode code = curl_easy_setopt(easy_.get(), option, value); code != CURLE_OK) {
        failure_ = std::string("cannot set up the request: ") + curl_easy_strerror(code);
    }
}

bool CurlTransfer::configure(TrustedAuthoritiesCache& trust) {
    if (!easy_) {
        failure_ = "cannot create a transfer";
        return false;
    }
    const HttpRequest& request = *job_.request;
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, errorText_.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, request.url.c_str());
    // Nothing but the web: a URL from a server must never read a local file or reach another protocol.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    // libcurl reads a timeout of 0 as no limit, so a request with 0 or less gets 0.001 seconds,
    // which is 1 ms.
    const double timeout = std::clamp(request.timeoutSeconds, 0.001, kLongestTimeoutSeconds);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.0));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job_.extraCertificateAuthority.empty()) {
        configureTrust(trust);
    }
    set(CURLOPT_HEADERFUNCTION, &CurlTransfer::receiveHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::receiveBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (job_.onProgress) {
        set(CURLOPT_XFERINFOFUNCTION, &CurlTransfer::receiveProgress);
        set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
        set(CURLOPT_NOPROGRESS, 0L);
    }

    for (const auto& [name, value] : request.headers.fields()) {
        // A line break would end the field early and let the rest of the value pass as further
        // header lines.
        if ((name + value).find_first_of("\r\n") != std::string::npos) {
            failure_ = "the header field \"" + name + "\" holds a line break";
            return false;
        }
        // libcurl sends "Name;" as a field with an empty value; "Name:" would remove the field instead.
        addHeader(value.empty() ? name + ";" : name + ": " + value);
    }
    // Bodies go out at once instead of waiting for a "100 Continue" that many servers never send.
    addHeader("Expect:");
    // May still add a Content-Type line, so it runs before the list is handed to the handle.
    configureBody();
    set(CURLOPT_HTTPHEADER, requestHeaders_.get());
    return failure_.empty();
}

void CurlTransfer::configureTrust(TrustedAuthoritiesCache& trust) {
    // A cached trust store is shared between transfers; adding to it would outlive this setting.
    set(CURLOPT_CA_CACHE_TIMEOUT, 0L);
    // Stay null when libcurl has no built-in location or cannot tell, and are then passed on as
    // empty text.
    const char* systemFile = nullptr;
    const char* systemFolder = nullptr;
    curl_easy_getinfo(easy_.get(), CURLINFO_CAINFO, &systemFile);
    curl_easy_getinfo(easy_.get(), CURLINFO_CAPATH, &systemFolder);
    // Held in a member because the handle gets a bare pointer to it for the hook that runs during
    // the handshake.
    authorities_ = trust.authorities(systemFile ? systemFile : "", systemFolder ? systemFolder : "",
                                     job_.extraCertificateAuthority);
    if (authorities_) {
        // The system's authorities come from the ones read once instead of from libcurl's reading of its
        // default locations for every connection.
        set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        set(CURLOPT_SSL_CTX_FUNCTION, &trustAuthorities);
        set(CURLOPT_SSL_CTX_DATA, const_cast<void*>(static_cast<const void*>(authorities_.get())));
        return;
    }
    // Unreadable now: libcurl reads its default locations and the hook the file, and the handshake reports
    // what is missing.
    set(CURLOPT_SSL_CTX_FUNCTION, &trustExtraAuthorities);
    set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&job_.extraCertificateAuthority));
}

void CurlTransfer::addHeader(const std::string& line) {
    // On failure the old list is untouched and still owned. libcurl copies the line, so a
    // temporary string will do.
    curl_slist* extended = curl_slist_append(requestHeaders_.get(), line.c_str());
    if (!extended) {
        failure_ = "cannot set up the request headers";
        return;
    }
    // Appending to a non-empty list returns the same head, so reset() without this release would
    // free the list it is about to own.
    static_cast<void>(requestHeaders_.release());
    requestHeaders_.reset(extended);
}

// Anything but Get goes out as a POST, and a body on a Get is not sent. The size is given
// explicitly, so the body may contain null bytes.
void CurlTransfer::configureBody() {
    const HttpRequest& request = *job_.request;
    if (request.method == HttpMethod::Get) {
        set(CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.bodyKind == BodyKind::Multipart) {
        configureMultipart();
        return;
    }
    // The body is the request's own string, which the job keeps alive for the whole transfer.
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(CURLOPT_POSTFIELDS, request.body.data());
    if (!request.headers.contains("Content-Type")) {
        addHeader("Content-Type:");  // libcurl would otherwise claim a form
    }
}

void CurlTransfer::configureMultipart() {
    mime_.reset(curl_mime_init(easy_.get()));
    if (!mime_) {
        failure_ = "cannot set up the multipart body";
        return;
    }
    for (const MultipartPart& part : job_.request->parts) {
        curl_mimepart* field = curl_mime_addpart(mime_.get());
        // The chain stops at the first failure, so a null `field` is not used. libcurl copies the
        // name and the data into the part.
        bool built = field && curl_mime_name(field, part.name.c_str()) == CURLE_OK &&
                     curl_mime_data(field, part.data.data(), part.data.size()) == CURLE_OK;
        // The content type of a part that is not a file is not used.
        if (built && part.isFile()) {
            const std::string& type =
                part.contentType.empty() ? "application/octet-stream" : part.contentType;
            built = curl_mime_filename(field, part.fileName->c_str()) == CURLE_OK &&
                    curl_mime_type(field, type.c_str()) == CURLE_OK;
        }
        if (!built) {
            failure_ = "cannot set up the multipart part \"" + part.name + "\"";
            return;
        }
    }
    set(CURLOPT_MIMEPOST, mime_.get());
}

// libcurl calls this once per header line, without a terminating null. The first colon splits the
// line, so a value may hold more of them, and the blank line that closes the head is skipped.
std::size_t CurlTransfer::receiveHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer.responseHeaders_ = {};  // a new reply begins (after a redirect or an interim 1xx)
        transfer.headReported_ = false;
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        transfer.responseHeaders_.add(std::string(os::trimWhitespace(line.substr(0, colon))),
                                      std::string(os::trimWhitespace(line.substr(colon + 1))));
    }
    return size * count;
}

std::size_t CurlTransfer::receiveBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t length = size * count;
    // The head is reported just before its first body chunk, when its fields are complete; later
    // chunks find the flag set.
    if (transfer.job_.onHead && !std::exchange(transfer.headReported_, true)) {
        long status = 0;
        curl_easy_getinfo(transfer.easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        if (!transfer.job_.onHead(static_cast<int>(status), transfer.responseHeaders_)) {
            // Taking 0 bytes of a non-empty chunk makes libcurl stop the transfer with a write
            // error.
            return 0;
        }
    }
    return transfer.job_.onBody(std::string_view(data, length)) ? length : 0;
}

// libcurl passes each total before its running count, while TransportCounts takes the count first.
// A total that is not known arrives as 0.
int CurlTransfer::receiveProgress(void* self, curl_off_t downloadExpected, curl_off_t downloaded,
                                  curl_off_t uploadExpected, curl_off_t uploaded) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    transfer.job_.onProgress(TransferCounts{downloaded, downloadExpected, uploaded, uploadExpected});
    return 0;  // stopping is abort()'s business
}

// Status, address and headers are filled in for failures too, so a reply cut off midway still
// shows what had arrived.
void CurlTransfer::finish(CURLcode code) {
    TransportResult result;
    long status = 0;
    if (easy_ && curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) {
        result.status = static_cast<int>(status);
    }
    if (char* effective = nullptr;
        easy_ && curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
        effective) {
        result.url = effective;
    }
    result.headers = std::move(responseHeaders_);
    if (code != CURLE_OK) {
        // The buffer starts zeroed, so it reads as empty text if libcurl wrote nothing, and the
        // general message is used.
        result.error = classifyCurlError(code, errorText_.data());
    }
    report(std::move(result));
}

void CurlTransfer::finish(HttpError error) {
    TransportResult result;
    result.error = std::move(error);
    report(std::move(result));
}

void CurlTransfer::report(TransportResult result) {
    // The flag is set before the callback runs, so a second finish(), even from inside onFinished,
    // reports nothing.
    if (std::exchange(reported_, true)) {
        return;
    }
    job_.onFinished(std::move(result));
}

}  // namespace net
