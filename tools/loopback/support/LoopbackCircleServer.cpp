/*
 * Answers paged list commands and file uploads on a gateway from settings a test can change
 * between calls. Setup methods write a per-command entry under one mutex; the handlers registered
 * on the gateway read it back through a shared pointer to that state. A command reaches these
 * handlers only once `serve` has registered it, while refusals, failures and gates may be set
 * before or after that.
 */
#include "support/LoopbackCircleServer.h"

#include <string>

namespace lumesca::test {
namespace {

// Text with no leading number, or one too large for an int, throws in `stoi` and gives the
// fallback, as a missing field does; "12x" still reads as 12.
int circleServerNumber(const std::optional<std::string>& text, int fallback) {
    try {
        return text ? std::stoi(*text) : fallback;
    } catch (...) {
        return fallback;
    }
}

}  // namespace

LoopbackCircleServer::LoopbackCircleServer(LoopbackApiServer& gateway) : gateway_(gateway) {
    gateway_.onCommand("sendcardattachment", [state = state_](const ServerCall& call) {
        Upload upload;
        {
            // Copies the function so that it runs without the lock and may itself change this
            // server's settings.
            const std::lock_guard lock(state->mutex);
            upload = state->upload;
        }
        const auto* file = call.request.part("fileupload");
        // The fixed path stands in when no function is set or the request has no "fileupload"
        // part, so only the function can fail an upload.
        const auto path = upload && file ? upload(file->content) : std::optional<std::string>("upload/pic.jpg");
        if (!path) {
            return ServerReply::httpError(500);
        }
        return ServerReply::encrypted({{"result", "1"}, {"path", *path}});
    });
}

void LoopbackCircleServer::route(const std::string& command) {
    gateway_.onCommand(command,
                       [state = state_, command](const ServerCall& call) { return answer(*state, command, call); });
}

void LoopbackCircleServer::serve(const std::string& command, int total, Item item) {
    {
        const std::lock_guard lock(state_->mutex);
        // Replaces only the total and the item maker: refusals, failures and gates already set for
        // the command stay.
        auto& served = state_->served[command];
        served.total = total;
        served.item = std::move(item);
    }
    route(command);
}

void LoopbackCircleServer::refuse(const std::string& command, int page) {
    const std::lock_guard lock(state_->mutex);
    state_->served[command].refused.insert(page);
}

void LoopbackCircleServer::fail(const std::string& command, int page) {
    const std::lock_guard lock(state_->mutex);
    state_->served[command].failed.insert(page);
}

void LoopbackCircleServer::serveAgain(const std::string& command, int page) {
    const std::lock_guard lock(state_->mutex);
    state_->served[command].refused.erase(page);
    state_->served[command].failed.erase(page);
}

std::shared_ptr<ReplyGate> LoopbackCircleServer::hold(const std::string& command, int page) {
    auto gate = std::make_shared<ReplyGate>();
    const std::lock_guard lock(state_->mutex);
    // A second hold on the same page before it is answered replaces the first gate.
    state_->served[command].held[page] = gate;
    return gate;
}

void LoopbackCircleServer::answerUploads(Upload upload) {
    const std::lock_guard lock(state_->mutex);
    state_->upload = std::move(upload);
}

std::vector<std::string> LoopbackCircleServer::pagesAsked(const std::string& command) const {
    std::vector<std::string> pages;
    for (const auto& call : gateway_.calls()) {
        if (call.command == command) {
            // A call without the field is listed as "", though `answer` serves it as page 1.
            pages.push_back(call.field("page").value_or(""));
        }
    }
    return pages;
}

ServerReply LoopbackCircleServer::answer(State& state, const std::string& command, const ServerCall& call) {
    const int page = circleServerNumber(call.field("page"), 1);
    const int size = circleServerNumber(call.field("page_size"), 10);
    ServerReply reply;
    std::shared_ptr<ReplyGate> gate;
    {
        const std::lock_guard lock(state.mutex);
        auto& served = state.served[command];
        if (const auto held = served.held.find(page); held != served.held.end()) {
            gate = held->second;
            // A gate holds one answer only; the next call for the page goes straight through.
            served.held.erase(held);
        }
        // Failure wins over refusal when a page has both.
        if (served.failed.count(page) != 0) {
            reply = ServerReply::httpError(500);
        } else if (served.refused.count(page) != 0) {
            reply = ServerReply::encrypted({{"result", "0"}, {"ret", "-1"}, {"msg", "拒绝"}});
        } else {
            nlohmann::json data = nlohmann::json::array();
            // With 15 items and a size of 10, page 2 gives items 11 to 15 and page 3 an empty
            // array, still with result "1".
            for (int number = (page - 1) * size + 1; number <= page * size && number <= served.total; ++number) {
                // Runs under the lock, so an item maker that calls back into this server's setup
                // methods would deadlock.
                data.push_back(served.item(number));
            }
            reply = ServerReply::encrypted({{"result", "1"}, {"data", data}});
        }
    }
    reply.gate = std::move(gate);
    return reply;
}

nlohmann::json LoopbackCircleServer::cardItem(int number) {
    const std::string n = std::to_string(number);
    // Only the number's first digit goes into the day, which keeps it two digits long: item 12
    // gets day 01.
    return {{"id", "card-" + n}, {"name", "帖子" + n}, {"nick", "作者" + n}, {"publish_time", "2026-05-0" + n.substr(0, 1)},
            {"content", "内容" + n}, {"comment_num", number}, {"stick", 0}, {"img", ""}};
}

}  // namespace lumesca::test
