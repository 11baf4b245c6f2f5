#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "support/LoopbackApiServer.h"

namespace lumesca::test {

// The topic circles' paged commands on a gateway: "getTopicGroup", "getCards", "getComments", "getMyCards"
// and "getMyReplyCards" answer the page their `page` field asks for (`page_size` items each) out of a list
// the test generates, as {"result":"1","data":[...]}; a page can be refused ({"result":"0","ret":"-1"}),
// failed (HTTP 500, a transport failure for the client) or held on a ReplyGate until the test opens it.
// "sendcardattachment" answers each uploaded file with the "path" the test's function gives, or fails
// the upload when it gives nothing. Safe to configure while the server runs.
class LoopbackCircleServer {
  public:
    using Item = std::function<nlohmann::json(int number)>;
    // The stored path for an uploaded file's bytes, or nothing to fail it.
    using Upload = std::function<std::optional<std::string>(const std::string& fileBytes)>;

    explicit LoopbackCircleServer(LoopbackApiServer& gateway);

    // Serves `total` items of the command, item n (from 1) made by `item`.
    void serve(const std::string& command, int total, Item item);
    // The page of the command is refused, or fails, from now on; `serveAgain` undoes both.
    void refuse(const std::string& command, int page);
    void fail(const std::string& command, int page);
    void serveAgain(const std::string& command, int page);
    // The next answer to that page of the command waits for the gate.
    std::shared_ptr<ReplyGate> hold(const std::string& command, int page);
    void answerUploads(Upload upload);

    // The page number of each call of the command, in the order the server took them.
    std::vector<std::string> pagesAsked(const std::string& command) const;

    // A post item of "getCards" numbered n: id "card-n", title "帖子n".
    static nlohmann::json cardItem(int number);

  private:
    struct Served {
        int total = 0;
        Item item;
        std::set<int> refused;
        std::set<int> failed;
        std::map<int, std::shared_ptr<ReplyGate>> held;
    };
    // Shared with the gateway's handlers, which its threads may still run while this object goes.
    struct State {
        std::mutex mutex;  // guards the fields below
        std::map<std::string, Served> served;
        Upload upload;
    };
    static ServerReply answer(State& state, const std::string& command, const ServerCall& call);
    void route(const std::string& command);

    LoopbackApiServer& gateway_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace lumesca::test
