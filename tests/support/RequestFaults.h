#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "support/LoopbackServer.h"

namespace lumesca::test {

// A fault picker for an API server: every request for `command` ends with `kind`, every other one is
// answered. The command is read as the API servers route it: the "commandtype" field of a form or of a
// multipart upload's text parts, else the last segment of the path.
inline LoopbackServer::FaultPicker faultOnCommand(std::string command,
                                                  LoopbackFault::Kind kind = LoopbackFault::Kind::Reset) {
    return [command = std::move(command), kind](const LoopbackRequest& request) {
        const auto* part = request.part("commandtype");
        const bool named = request.field("commandtype") == command || (part && part->content == command) ||
                           request.path.ends_with("/" + command);
        return LoopbackFault{named ? kind : LoopbackFault::Kind::None};
    };
}

// Whether a printed view tree holds the HTTP library's words for a failed request (a reset, a transfer cut
// off, an error status), which are for the log only.
inline bool showsHttpLibraryText(std::string_view viewTree) {
    constexpr std::array<std::string_view, 4> kLibraryWords{"Recv failure", "Connection reset", "transfer closed",
                                                            "Request failed"};
    for (const auto words : kLibraryWords) {
        if (viewTree.find(words) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace lumesca::test
