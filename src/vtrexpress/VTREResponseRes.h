#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vtre {

// Why a request of the SDK's transport did not give a reply it could use.
struct VTREError {
    // Empty for the transport's own verdicts on a reply, where `code` is the HTTP status; "net" for a
    // failure of the exchange itself (no network, time-out, refused connection, TLS), with code 0.
    std::string domain;
    int code = 0;
    std::string localizedDescription;

    bool operator==(const VTREError&) const = default;
};

// The outcome of one request: the parsed reply (a JSON object or array) or an error; neither when nothing
// was asked for.
struct VTREResponseRes {
    std::optional<nlohmann::json> respObj;
    std::optional<VTREError> error;

    static VTREResponseRes resWithRespObj_error(std::optional<nlohmann::json> respObj,
                                                std::optional<VTREError> error) {
        return VTREResponseRes{std::move(respObj), std::move(error)};
    }
};

}  // namespace vtre
