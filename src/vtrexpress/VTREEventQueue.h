#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "platform/os/DispatchQueue.h"
#include "vtrexpress/VTREHttpConnectionManage.h"
#include "vtrexpress/VTREInFlightBatches.h"
#include "vtrexpress/VTREQueueIdentities.h"

namespace vtre {

// Queues behaviour events in the queue file and uploads them in batches to the statistics collector.
//
// Each recorded event is appended to the file and given an identity of its own (kept in memory: the file
// holds bare records), then every queued event that no upload in flight carries (the new one at least) goes
// out in one upload, so no event travels twice at once.
// A reply that is a JSON object takes the events its upload carried, by identity, out of the file, whatever
// it says (the file goes when nothing is left); any other outcome leaves them queued for the next event's
// upload. There is no retry or timer.
//
// The file, the uploads' bookkeeping and the completions all live on the SDK's own serial queue: record()
// returns at once, from any thread. Destroying the queue waits for the work already recorded, cancels the
// uploads still in flight (their events stay queued) and runs what their replies had already handed over.
class VTREEventQueue {
  public:
    // Uploads to the collector at `collectorBaseAddress` ("https://host:port").
    explicit VTREEventQueue(std::string collectorBaseAddress);
    VTREEventQueue(const VTREEventQueue&) = delete;
    VTREEventQueue& operator=(const VTREEventQueue&) = delete;
    ~VTREEventQueue();

    // Queues `record` (a complete event record) and uploads the waiting events.
    void record(nlohmann::json record);
    // Uploads started after the events recorded so far go to `collectorBaseAddress`.
    void setCollectorBaseAddress(std::string collectorBaseAddress);

    // No recorded event is still being queued and no upload is waiting for its reply.
    bool isIdle();

  private:
    void enqueueAndUpload(const nlohmann::json& record);
    void uploadFinished(VTREInFlightBatches::BatchId batch, const VTREResponseRes& response);

    // Only ever touched on queue_. Declared before queue_: completions that the replies already handed to
    // the queue still run while it is destroyed.
    VTREInFlightBatches inFlight_;
    VTREQueueIdentities identities_;
    os::DispatchQueue queue_;
    // Destroyed first: it cancels the uploads in flight, so no completion reaches the queue afterwards.
    net::HttpClient client_;
    VTREHttpConnectionManage connection_;
};

}  // namespace vtre
