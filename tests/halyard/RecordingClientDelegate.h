/*
 * Keeps what a client reports to its delegate in one list per kind of event, so a test thread can
 * read what another thread delivered. The callbacks append under a single mutex, and the getters
 * take the same mutex to return a snapshot. Nothing is ever removed, so each list holds the whole
 * run in arrival order.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "halyard/MosquittoClientDelegate.h"

namespace lumesca::test {

// Records what a MosquittoClient reports, from whichever thread it reports on.
class RecordingClientDelegate : public halyard::MosquittoClientDelegate {
  public:
    void didConnect(int code) override {
        std::lock_guard lock(mutex_);
        connects_.push_back(code);
    }
    void didDisconnect(int code) override {
        std::lock_guard lock(mutex_);
        disconnects_.push_back(code);
    }
    void didPublish(unsigned messageId) override {
        std::lock_guard lock(mutex_);
        published_.push_back(messageId);
    }
    void didReceiveMessage(std::span<const std::uint8_t> payload, const std::string& topic) override {
        std::lock_guard lock(mutex_);
        // The span is only a view, so its bytes are copied out here. The topic is added under the
        // same lock, which keeps equal indexes in messages_ and topics_ paired.
        messages_.emplace_back(payload.begin(), payload.end());
        topics_.push_back(topic);
    }

    std::vector<int> connects() const { return copy(connects_); }
    std::vector<int> disconnects() const { return copy(disconnects_); }
    std::vector<unsigned> published() const { return copy(published_); }
    std::vector<std::string> messages() const { return copy(messages_); }
    std::vector<std::string> topics() const { return copy(topics_); }

  private:
    // The returned vector is built before the lock is released, so a caller never walks a list
    // that a callback is growing.
    template <typename T>
    std::vector<T> copy(const std::vector<T>& values) const {
        std::lock_guard lock(mutex_);
        return values;
    }

    mutable std::mutex mutex_;  // guards the records below
    std::vector<int> connects_;
    std::vector<int> disconnects_;
    std::vector<unsigned> published_;
    std::vector<std::string> messages_;
    std::vector<std::string> topics_;
};

}  // namespace lumesca::test
