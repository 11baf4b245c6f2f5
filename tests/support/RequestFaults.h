#pragma once

#include <string>
#include <utility>

#include "support/HttpLibraryWords.h"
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

}  // namespace lumesca::test
