#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"

namespace lumesca::test {

// One upload as the collector received it.
struct CollectorBatch {
    std::string body;  // byte for byte
    LoopbackFields headers;
    // The array after "operArray=", or null when the body is not "operArray=" and a JSON array.
    nlohmann::json events;

    std::optional<std::string> header(std::string_view name) const;
};

// How the collector answers one batch.
struct CollectorReply {
    LoopbackResponse response;
    bool held = false;

    // 200 with a JSON object: {"result": result, "desc": description}.
    static CollectorReply accepted(std::string description = "成功");
    static CollectorReply refused(std::string description);
    static CollectorReply object(const nlohmann::json& object);
    static CollectorReply array();
    // 200 with a body that is no JSON object or array (empty included).
    static CollectorReply garbage(std::string body);
    static CollectorReply status(int code, std::string body);
    // No complete reply: the connection closes after the status line.
    static CollectorReply nothing();

    // The same answer, given only once the test calls releaseHeld().
    CollectorReply heldUntilReleased() &&;
};

// The statistics collector on an HTTPS loopback server (certificate from TestCertificateAuthority::shared(),
// so a client must trust that authority). It records every POST to "/statistic/log/userBehaviorBatch" and
// answers with the next reply queued by answerNext(), else with the standing one (accepted() at first).
// Held replies wait for releaseHeld() or the collector's end, at most the tests' real-time ceiling.
class StatisticsCollector {
  public:
    StatisticsCollector();
    StatisticsCollector(const StatisticsCollector&) = delete;
    StatisticsCollector& operator=(const StatisticsCollector&) = delete;
    // Releases held replies, then stops the server.
    ~StatisticsCollector();

    // "127.0.0.1:port", the form the SDK's configuration takes.
    std::string hostAndPort() const { return server_.hostAndPort(); }
    // Every upload from now on meets the fault `picker` names.
    void setFaults(LoopbackServer::FaultPicker picker) { server_.setFaults(std::move(picker)); }
    std::string baseUrl() const { return server_.baseUrl(); }

    void answerAll(CollectorReply reply);
    void answerNext(CollectorReply reply);
    // Lets every reply held so far go.
    void releaseHeld();
    // Down: every upload is cut off before a complete reply and not recorded, until it is back up.
    void setOffline(bool offline);

    std::vector<CollectorBatch> batches() const;
    // The batches received so far, forgotten here: long runs read them as they go to keep memory flat.
    std::vector<CollectorBatch> takeBatches();
    std::size_t batchCount() const;

    // Answers every GET of `path` with `reply` (held replies are not supported here) and records its query.
    void answerGet(std::string path, CollectorReply reply);
    // The query fields of each GET received, decoded, in order.
    std::vector<LoopbackFields> gets() const;

  private:
    LoopbackResponse receive(const LoopbackRequest& request);

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable released_;
    std::vector<CollectorBatch> batches_;
    std::vector<LoopbackFields> gets_;
    CollectorReply standing_;
    std::deque<CollectorReply> next_;
    std::size_t releases_ = 0;
    bool closing_ = false;
    bool offline_ = false;
    // Last: its handlers use the members above until it has stopped.
    LoopbackServer server_{LoopbackServer::Scheme::Https};
};

}  // namespace lumesca::test
