#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <variant>

#include "halyard/MosquittoClientDelegate.h"
#include "halyard/OstraRequest.h"
#include "halyard/TGRPCRequest.h"
#include "platform/net/Reachability.h"
#include "platform/os/DispatchQueue.h"
#include "platform/os/NotificationCenter.h"

namespace halyard {

class MosquittoClient;
class TGTimer;

inline constexpr const char* kActionMessageDidConnect = "ActionMessage_DidConnect";
inline constexpr const char* kActionMessageDidDisConnect = "ActionMessage_DidDisConnect";
inline constexpr const char* kActionMessageRecieveMessage = "ActionMessage_RecieveMessage";

// The object of an action message: a CONNACK or disconnect code, or an incoming payload (valid only during
// the call: a receiver that keeps it copies it).
using TGActionObject = std::variant<std::int32_t, std::span<const std::uint8_t>>;
using TGActionMessageBlock = std::function<void(const std::string& name, const TGActionObject& object)>;

// The chat kit's one MQTT session: decides when to connect and try again, follows reachability and the
// application's background and foreground, publishes the requests handed to it with QoS 1, matches each to
// its PUBACK, fails what waits for a link down for kLinkWaitSeconds and what waits for its PUBACK for
// kAckWaitSeconds, and turns the client's events into action messages for the facade.
//
// Threads: all state lives on the network queue (a serial os::DispatchQueue) and its two timers; the
// service tick (1 s, 5 s in the background) connects, the run tick (0.5 s) publishes. The client's loop
// thread calls the delegate operations; incoming payloads reach the action-message receiver on that thread,
// and the broker hears of each only once the receiver has returned.
// Settings (host, port, ids, receiver) and the flags may be read and set from any thread.
class TGSession final : public MosquittoClientDelegate, public std::enable_shared_from_this<TGSession> {
  public:
    // Reachability statuses as the session counts them.
    static constexpr std::int32_t kNetworkUnknown = -1;
    static constexpr std::int32_t kNetworkNone = 0;
    static constexpr std::int32_t kNetworkCellular = 1;
    static constexpr std::int32_t kNetworkWiFi = 2;

    static constexpr std::int32_t kDefaultPort = 2443;
    // How long a request may wait for the broker's acknowledgement without the broker accepting the session:
    // as long as the session waits for a CONNACK before it tries again (ten service ticks counted, the
    // eleventh tries). Once both the request and the link have waited that long, the request fails and never
    // goes out (the client takes back what it carries of it), so its sender learns that it did not reach the
    // chat server while the app runs, not only at logout. While the broker accepts the session, a request
    // waits for its acknowledgement however long a backlog takes.
    static constexpr double kLinkWaitSeconds = 11.0;
    // How long a published request waits for its acknowledgement, even while the link looks up: a link that
    // died without a reset looks up until the keep-alive (600 s) finds out. A working link acknowledges
    // within a round trip, a second or two on a poor cellular link and a few more behind a busy broker;
    // half a minute is far beyond that, and about as long as a person watches a message being sent before
    // they want to know it did not go. The request then fails, but stays with the client, which sends it
    // again on its next connection: an acknowledgement that comes later still reports it successful.
    static constexpr double kAckWaitSeconds = 30.0;
    static constexpr const char* kDefaultHost = "10.0.0.1";

    // The process's session, made on first use and never destroyed.
    static std::shared_ptr<TGSession> instance();
    // A session of its own (tests); the app uses instance(). Its owner ends it with clear(). The last
    // reference may drop on any thread: where the session's end would join the thread it runs on (its network
    // queue, a client's loop thread, both of which hold the session during their work), it ends on a thread
    // of its own instead.
    static std::shared_ptr<TGSession> make();
    // clear() on the instance, then the client library's clean-up.
    static void DestroyAll();

    struct Token;  // only make() can make one
    explicit TGSession(const Token&);
    struct Ending;  // make()'s deleter
    TGSession(const TGSession&) = delete;
    TGSession& operator=(const TGSession&) = delete;
    ~TGSession() override;

    os::DispatchQueue& networkDispatchQueue() { return networkQueue_; }
    bool isCurrentQueueNetworkQueue() const { return networkQueue_.isCurrent(); }
    void dispatchOnNetworkQueue(os::Task task);

    void go();
    // Ends the session: drops the client, fails every pending request. Must not be called on the network queue.
    void clear();
    void reconnect();
    void suspendNetwork();
    void resumeNetwork();

    // Returns the request's token at once; the completion follows on the network queue.
    std::int32_t performRpc_completionBlock(std::shared_ptr<OstraRequest> request, TGRPCRequest::Completion completion);
    std::int32_t performRpc_completionBlock_quickAckBlock_requiresCompletion_requestClass(
        std::shared_ptr<OstraRequest> request, TGRPCRequest::Completion completion, TGRPCRequest::QuickAck quickAck,
        bool requiresCompletion, std::int32_t requestClass);
    void cancelRpc_notifyServer(std::int32_t token, bool notifyServer);
    // Takes back the requests of those tokens wherever they are: waiting, published, or reported failed and
    // kept for a late acknowledgement. None is published or sent again, on this connection or the next, and
    // an acknowledgement that still comes for one completes nothing; each not yet reported fails now.
    void withdrawRpcs(std::set<std::int32_t> tokens);
    // The same for every request, and for whatever else the client still carries to publish: what an ended
    // account left goes out by no layer.
    void withdrawAllRpcs();

    // Seconds since 1970 of the device clock plus the server's difference, truncated.
    std::int32_t GetStandardTime() const;
    void setTimeDifference(std::int32_t difference);
    static std::uint16_t getNextSeqid();

    void sendIfAny();
    void checkIfNeedToConnect();
    void SendMsgResult_Success(const std::shared_ptr<TGRPCRequest>& request, bool success);
    void sendActionMessage_Object(const std::string& name, const TGActionObject& object);

    void startMonitoringNetworkReachability();
    void stopMonitoringNetworkReachability();
    void forceUpdateReachability();
    void setReachabilityNeedToChange(std::int32_t status);
    void networkReachabilityCallback(std::int32_t status);
    void didEnterBackground();
    void willEnterForeground();

    // MosquittoClientDelegate.
    void didConnect(int code) override;
    void didDisconnect(int code) override;
    void didPublish(unsigned messageId) override;
    void didReceiveMessage(std::span<const std::uint8_t> payload, const std::string& topic) override;
    void didReceiveResentMessage(std::span<const std::uint8_t> payload, const std::string& topic) override;
    void didSeeLog(const char* line) override;

    // Where the broker is: host and port are one setting, read once for each connection attempt, so an
    // attempt never pairs a new host with an old port.
    struct Endpoint {
        std::string host;
        std::int32_t port = kDefaultPort;
        bool operator==(const Endpoint&) const = default;
    };

    // Settings.
    void setHost_Port(std::string host, std::int32_t port);
    Endpoint endpoint() const;
    void setHost(std::string host);
    std::string host() const;
    void setPort(std::int32_t port);
    std::int32_t port() const;
    void setUserId(std::string userId);
    std::string userId() const;
    void setSessionId(std::string sessionId);
    void setActionMessageBlock(TGActionMessageBlock block);

    // State, readable from any thread.
    bool isOffline() const { return isOffline_; }
    bool isConnecting() const { return isConnecting_; }
    bool isWaitingForFirstData() const { return isWaitingForFirstData_; }
    bool needsConnection() const { return needsConnection_; }
    bool isSuspended() const { return isSuspended_; }
    std::int32_t timeDifference() const { return timeDifference_; }
    std::int32_t timeOffsetFromUTC() const { return timeOffsetFromUTC_; }
    std::int32_t networkStatus() const { return networkStatus_; }
    std::int32_t newNetworkStatus() const { return newNetworkStatus_; }

    // Network queue only.
    const std::shared_ptr<MosquittoClient>& mqttClient() const { return mqttClient_; }
    const std::deque<std::shared_ptr<TGRPCRequest>>& requestQueue() const { return requestQueue_; }
    const std::map<unsigned, std::shared_ptr<TGRPCRequest>>& runningDic() const { return runningDic_; }
    const std::shared_ptr<TGTimer>& serviceTimer() const { return serviceTimer_; }
    const std::shared_ptr<TGTimer>& runTimer() const { return runTimer_; }

  private:
    void start();
    void dropClient();
    void failRunning();
    // Fails the requests not yet handed to a client.
    void failWaiting();
    // With no session the broker accepted for kLinkWaitSeconds: fails the requests, published or not, that
    // have waited that long.
    void failOverdue();
    // Fails the published requests whose acknowledgement has not come for kAckWaitSeconds, keeping each
    // for an acknowledgement that comes later.
    void failUnacknowledged();
    void runOnNetworkQueueWeakly(std::function<void(TGSession&)> task);
    // Network queue: withdrawRpcs for the requests `which` names.
    void withdrawWhere(const std::function<bool(std::int32_t token)>& which);

    os::DispatchQueue networkQueue_;

    std::atomic<bool> isOffline_{true};
    std::atomic<bool> isConnecting_{true};
    std::atomic<bool> isWaitingForFirstData_{true};
    std::atomic<bool> needsConnection_{false};
    std::atomic<bool> isSuspended_{false};
    std::atomic<std::int32_t> timeDifference_{0};
    std::atomic<std::int32_t> timeOffsetFromUTC_{0};
    std::atomic<std::int32_t> networkStatus_{kNetworkUnknown};
    std::atomic<std::int32_t> newNetworkStatus_{kNetworkNone};

    mutable std::mutex settingsMutex_;  // guards the five settings below
    std::int32_t port_ = kDefaultPort;
    std::string userId_;
    std::string sessionId_;
    std::string host_ = kDefaultHost;
    TGActionMessageBlock actionMessageBlock_;

    // Network queue only.
    std::shared_ptr<MosquittoClient> mqttClient_;
    std::shared_ptr<TGTimer> serviceTimer_;
    std::shared_ptr<TGTimer> runTimer_;
    std::deque<std::shared_ptr<TGRPCRequest>> requestQueue_;
    std::map<unsigned, std::shared_ptr<TGRPCRequest>> runningDic_;
    // Published requests reported failed for want of an acknowledgement, by message id, while the client
    // that carries them lives: a late acknowledgement reports them successful after all.
    std::map<unsigned, std::shared_ptr<TGRPCRequest>> lateAcks_;
    int retrySkipCount_ = 0;
    // When the broker last had the session accepted (or the session last started).
    double linkUpAt_ = 0;
    // The user the last `go` connected for.
    std::string servedUserId_;

    net::Reachability::ObserverToken reachabilityObserver_;
    os::ObserverToken backgroundObserver_;
    os::ObserverToken foregroundObserver_;
};

}  // namespace halyard
