#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/FormEncoding.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/Transport.h"

namespace lumesca {

// The form fields of a command in the order they are sent. A number goes out, and is signed, as its decimal
// text, so every value is text here. Names may repeat (an array expands into one pair per entry).
using ApiFields = net::FormFields;

// Why a request failed.
struct ApiError {
    enum class Kind {
        Transport,    // no reply: connection, TLS, time-out, cancelled
        Status,       // a reply outside 200-299
        ContentType,  // a reply labelled with a type the client does not accept
        Parse,        // a reply that is not JSON after decryption
        MissingFile,  // an upload given no file data, a file that cannot be read, or one taken nowhere named
        NotOffered,   // a command the client keeps but does not offer: nothing was sent
    };

    Kind kind = Kind::Transport;
    std::string message;
    int status = 0;  // the reply's status, 0 when none arrived
    std::optional<net::HttpErrorKind> transport;
};

// One request the client has started: what a failure reports and what cancelAllReq takes.
struct ApiOperation {
    net::RequestId id = 0;
    std::string url;
    bool queued = true;  // in the client's queue, where cancelAllReq finds it
};
using ApiOperationPtr = std::shared_ptr<const ApiOperation>;

// The decoded reply: a dictionary, an array, a text, a number, or null for nothing.
using SuccessBlock = std::function<void(const nlohmann::json& reply)>;
// The failed operation (null for the multipart primitives, which report none) and the error.
using FailedBlock = std::function<void(const ApiOperationPtr& operation, const ApiError& error)>;

}  // namespace lumesca
