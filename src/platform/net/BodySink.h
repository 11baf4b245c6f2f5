#pragma once

#include <string_view>

#include "platform/net/HttpHeaders.h"

namespace net {

// Where a streamed reply body goes instead of memory or a download file (see HttpClient::stream). The
// transport's thread calls it, one call at a time: begin() once with the reply's status and header fields
// before any body (also for a reply without a body), write() for each chunk, and end() exactly once, after
// the last chunk and before the request's completion is dispatched, whatever the outcome (a sink that was
// never begun is ended too). Answering false from begin() or write() stops the exchange with an error.
// Between begin() and end() the same thread also calls tick() now and then, whether bytes move or not (the
// libcurl transport at least about once a second while nothing arrives), for a sink that holds something
// back until enough time has passed.
class BodySink {
  public:
    virtual ~BodySink() = default;

    virtual bool begin(int status, const HttpHeaders& headers) = 0;
    virtual bool write(std::string_view chunk) = 0;
    virtual void tick() {}
    virtual void end() = 0;
};

}  // namespace net
