/*
 * Builds the two refusals, the expired session adding "ret" -500 to "result" "0", and looks up a
 * call's token in the store; without a token there is no user.
 */
#include "SchoolSession.h"

namespace lumesca::localstack {

test::ServerReply schoolSessionExpired() {
    return test::ServerReply::encrypted({{"result", "0"}, {"ret", -500}, {"msg", "请重新登录"}});
}

std::optional<std::string> schoolSessionUser(const SchoolStore& store, const test::ServerCall& call) {
    const auto token = call.token();
    return token ? store.userOfToken(*token) : std::nullopt;
}

test::ServerReply schoolRefusal(const std::string& message) {
    return test::ServerReply::encrypted({{"result", "0"}, {"msg", message}});
}

}  // namespace lumesca::localstack
