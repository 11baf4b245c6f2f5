#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string>

#include "platform/net/CurlTrust.h"
#include "platform/net/Transport.h"

namespace net {

// One exchange on a libcurl easy handle, with everything the handle points at kept alive beside it.
// Lives on CurlTransport's worker thread.
class CurlTransfer {
  public:
    explicit CurlTransfer(TransportJob job);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer();

    // Prepares the handle from the request; on false, failure() says why and nothing was sent. A job that
    // trusts an extra authority takes the authorities from `trust`, read once for every transfer.
    bool configure(TrustedAuthoritiesCache& trust);
    const std::string& failure() const { return failure_; }

    CURL* handle() const { return easy_.get(); }
    RequestId id() const { return job_.id; }

    // Reports the end to the job: libcurl's outcome, or an error decided here.
    void finish(CURLcode code);
    void finish(HttpError error);

  private:
    struct EasyCleanup {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct ListCleanup {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    struct MimeCleanup {
        void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    };

    static std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* self);
    static int receiveProgress(void* self, curl_off_t downloadExpected, curl_off_t downloaded,
                               curl_off_t uploadExpected, curl_off_t uploaded);

    template <typename Value>
    void set(CURLoption option, Value value);
    void addHeader(const std::string& line);
    void configureTrust(TrustedAuthoritiesCache& trust);
    void configureBody();
    void configureMultipart();
    void report(TransportResult result);

    TransportJob job_;
    std::unique_ptr<CURL, EasyCleanup> easy_;
    std::shared_ptr<const TrustedAuthorities> authorities_;
    std::unique_ptr<curl_slist, ListCleanup> requestHeaders_;
    std::unique_ptr<curl_mime, MimeCleanup> mime_;
    HttpHeaders responseHeaders_;
    std::array<char, CURL_ERROR_SIZE> errorText_{};
    std::string failure_;
    bool reported_ = false;
    bool headReported_ = false;  // of the current reply
};

}  // namespace net
