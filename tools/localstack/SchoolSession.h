#pragma once

#include <optional>
#include <string>
#include <utility>

#include "SchoolStore.h"
#include "support/LoopbackApiServer.h"

namespace lumesca::localstack {

// What the real servers answer to a request whose session is gone: the client logs out.
test::ServerReply schoolSessionExpired();

// The user of the call's session: the token of its `extend`, when the store issued it.
std::optional<std::string> schoolSessionUser(const SchoolStore& store, const test::ServerCall& call);

// A handler for a command that needs a session: `answer(user, call)` runs with the session's user.
template <class Answer>
test::LoopbackApiServer::Handler withSchoolSession(const SchoolStore& store, Answer answer) {
    return [&store, answer = std::move(answer)](const test::ServerCall& call) {
        const auto user = schoolSessionUser(store, call);
        return user ? answer(*user, call) : schoolSessionExpired();
    };
}

// A refusal in the servers' form, with the text the client shows.
test::ServerReply schoolRefusal(const std::string& message);

}  // namespace lumesca::localstack
