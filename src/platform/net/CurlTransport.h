#pragma once

#include <memory>

#include "platform/net/Transport.h"

namespace net {

// The production transport: libcurl's multi interface, driven by one worker thread that owns every transfer.
// Only http and https URLs are fetched, redirects (up to 10) are followed, and HTTPS verifies the peer's
// certificate and host name without exception.
class CurlTransport final : public Transport {
  public:
    CurlTransport();
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;
    // Aborts whatever is still running, reports it as cancelled and joins the worker thread.
    ~CurlTransport() override;

    void start(TransportJob job) override;
    void abort(RequestId id) override;

  private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};

}  // namespace net
