/*
 * Records uploads and GET queries on the server's threads while the test scripts the answers from
 * its own, with one mutex guarding what both sides touch. An upload passes through receive(),
 * which checks for the offline state, records the batch, picks a reply and may then block until
 * that reply is released. The reply factories only build values, so a reply can be prepared before
 * it is queued or made the standing one.
 */
#include "support/StatisticsCollector.h"

#include <string_view>
#include <utility>

#include "support/RealTimeWait.h"

namespace lumesca::test {
namespace {

constexpr std::string_view kEventsPrefix = "operArray=";

CollectorReply jsonReply(const nlohmann::json& value) {
    return CollectorReply{
        LoopbackResponse{.status = 200, .body = value.dump(), .contentType = "application/json"}};
}

nlohmann::json eventsOf(std::string_view body) {
    if (!body.starts_with(kEventsPrefix)) {
        return nullptr;
    }
    body.remove_prefix(kEventsPrefix.size());
    // With exceptions off, malformed JSON comes back as a discarded value, which is no array and
    // so becomes null, as does valid JSON such as an object.
    auto events = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    return events.is_array() ? events : nlohmann::json();
}

}  // namespace

std::optional<std::string> CollectorBatch::header(std::string_view name) const {
    // Borrows the request's lookup through a temporary that holds only the headers, so batches and
    // requests match names alike.
    return LoopbackRequest{.headers = headers}.header(name);
}

CollectorReply CollectorReply::accepted(std::string description) {
    return jsonReply({{"result", 0}, {"desc", std::move(description)}});
}

CollectorReply CollectorReply::refused(std::string description) {
    return jsonReply({{"result", -1}, {"desc", std::move(description)}});
}

CollectorReply CollectorReply::object(const nlohmann::json& object) {
    return jsonReply(object);
}

CollectorReply CollectorReply::array() {
    return jsonReply(nlohmann::json::array({{{"result", 0}}}));
}

CollectorReply CollectorReply::garbage(std::string body) {
    return CollectorReply{LoopbackResponse{.status = 200, .body = std::move(body)}};
}

CollectorReply CollectorReply::status(int code, std::string body) {
    return CollectorReply{LoopbackResponse{.status = code, .body = std::move(body)}};
}

CollectorReply CollectorReply::nothing() {
    return CollectorReply{LoopbackResponse{.status = 200, .hangUp = true}};
}

// Callable only on an rvalue, so it chains onto a factory: accepted().heldUntilReleased().
CollectorReply CollectorReply::heldUntilReleased() && {
    held = true;
    return std::move(*this);
}

StatisticsCollector::StatisticsCollector() : standing_(CollectorReply::accepted()) {
    server_.on("POST", "/statistic/log/userBehaviorBatch",
               [this](const LoopbackRequest& request) { return receive(request); });
}

StatisticsCollector::~StatisticsCollector() {
    {
        std::lock_guard lock(mutex_);
        // The server member is destroyed after this body and joins its threads; a handler still
        // waiting on a held reply would delay that until the ceiling.
        closing_ = true;
    }
    released_.notify_all();
}

void StatisticsCollector::answerAll(CollectorReply reply) {
    std::lock_guard lock(mutex_);
    standing_ = std::move(reply);
}

void StatisticsCollector::answerNext(CollectorReply reply) {
    std::lock_guard lock(mutex_);
    next_.push_back(std::move(reply));
}

void StatisticsCollector::releaseHeld() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

void StatisticsCollector::answerGet(std::string path, CollectorReply reply) {
    server_.on("GET", std::move(path),
               [this, response = std::move(reply.response)](const LoopbackRequest& request) {
                   std::lock_guard lock(mutex_);
                   // Queries for all paths share this one list, in the order their handlers get
                   // the lock.
                   gets_.push_back(request.fields);
                   return response;
               });
}

std::vector<LoopbackFields> StatisticsCollector::gets() const {
    std::lock_guard lock(mutex_);
    return gets_;
}

std::vector<CollectorBatch> StatisticsCollector::batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::size_t StatisticsCollector::batchCount() const {
    std::lock_guard lock(mutex_);
    return batches_.size();
}

std::vector<CollectorBatch> StatisticsCollector::takeBatches() {
    std::lock_guard lock(mutex_);
    // Reading and clearing under one lock means no batch can arrive in between and be lost.
    return std::exchange(batches_, {});
}

void StatisticsCollector::setOffline(bool offline) {
    std::lock_guard lock(mutex_);
    offline_ = offline;
}

LoopbackResponse StatisticsCollector::receive(const LoopbackRequest& request) {
    std::unique_lock lock(mutex_);
    if (offline_) {
        return CollectorReply::nothing().response;
    }
    // Recorded before any hold, so a test can see the batch arrive and only then release its
    // answer.
    batches_.push_back({request.body, request.headers, eventsOf(request.body)});
    CollectorReply reply = standing_;
    if (!next_.empty()) {
        reply = std::move(next_.front());
        next_.pop_front();
    }
    if (reply.held) {
        // Only a later release counts: a reply held at count 0 goes when the count reaches 1,
        // while one held after that waits for 2. The wait gives up the mutex, so other requests
        // and releaseHeld() can proceed.
        const std::size_t ticket = releases_;
        released_.wait_for(lock, kRealTimeCeiling, [&] { return closing_ || releases_ > ticket; });
    }
    return reply.response;
}

}  // namespace lumesca::test
