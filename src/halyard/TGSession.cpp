/*
 * Keeps one MQTT connection alive and carries requests over it, driven by two timers on a serial
 * network queue. A request enters requestQueue_, moves to runningDic_ under the client's message
 * id once published, and leaves on its acknowledgement, a failure or a withdrawal; one that waited
 * too long for its acknowledgement moves on to lateAcks_. The service tick expires requests and
 * then connects according to needsConnection_, isConnecting_ and isWaitingForFirstData_, which
 * calls, reachability changes and client events set. Most entry points post their work to the
 * queue through a weak reference, while the settings sit behind a mutex. Nothing connects or
 * publishes until go() or reconnect() sets needsConnection_.
 */
#include "halyard/TGSession.h"

#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

#include "halyard/IMLog.h"
#include "halyard/MosquittoClient.h"
#include "halyard/TGTimer.h"
#include "platform/os/Clock.h"

namespace halyard {
namespace {

constexpr const char* kSessionDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
constexpr const char* kSessionWillEnterForeground = "UIApplicationWillEnterForegroundNotification";
constexpr double kSessionServiceInterval = 1.0;
// The CONNACK wait is counted in ticks, so at this interval its eleven ticks last 55 s, while
// kLinkWaitSeconds is measured by the clock and stays 11 s.
constexpr double kSessionBackgroundServiceInterval = 5.0;
constexpr double kSessionRunInterval = 0.5;
constexpr int kSessionConnackWaitTicks = 10;
// Ties the public constant to the tick count: (10 + 1) * 1.0 = 11.0. Changing the interval or the
// tick count means changing kLinkWaitSeconds too.
static_assert(TGSession::kLinkWaitSeconds == (kSessionConnackWaitTicks + 1) * kSessionServiceInterval);

// Shared by all sessions of the process, so tokens do not collide between them; the first one
// handed out is 1.
std::atomic<std::int32_t> sessionTokenCounter{0};
std::atomic<std::uint16_t> sessionSeqidCounter{0};

std::int32_t sessionStatusOf(const net::NetworkState& state) {
    switch (state.status) {
        case net::NetworkStatus::None: return TGSession::kNetworkNone;
        case net::NetworkStatus::Cellular: return TGSession::kNetworkCellular;
        case net::NetworkStatus::WiFi: return TGSession::kNetworkWiFi;
    }
    // Reached only by a value outside the enumerators above; it counts as no network.
    return TGSession::kNetworkNone;
}

// Seconds east of UTC for the current moment, daylight saving included: a zone two hours ahead
// gives 7200.
std::int32_t sessionLocalOffsetFromGMT() {
    const std::time_t now = static_cast<std::time_t>(os::now());
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace

// Completed only here, so other files cannot construct one although the constructor taking it is
// public.
struct TGSession::Token {};

struct TGSession::Ending {
    void operator()(TGSession* ended) const {
        // Takes ownership first: the session is destroyed when this scope ends, unless it is moved
        // into the thread below.
        std::unique_ptr<TGSession> owned(ended);
        // The end joins the network queue's worker and the client's loop thread; a queued task or a delegate
        // call may hold the last reference on exactly those threads.
        if (owned->isCurrentQueueNetworkQueue() || MosquittoClient::isCallingFromLoopThread()) {
            std::thread([owned = std::move(owned)] {}).detach();
        }
    }
};

std::shared_ptr<TGSession> TGSession::make() {
    // The deleter travels with the unique_ptr into the shared_ptr. start() must come afterwards,
    // since shared_from_this works only once a shared_ptr owns the object.
    std::shared_ptr<TGSession> session(std::unique_ptr<TGSession, Ending>(new TGSession(Token{})));
    session->start();
    return session;
}

std::shared_ptr<TGSession> TGSession::instance() {
    static const std::shared_ptr<TGSession> session = make();
    return session;
}

void TGSession::DestroyAll() {
    // clear() waits for the network queue, so the session has let go of its client before the
    // library's clean-up runs.
    instance()->clear();
    MosquittoClient::destroy();
}

TGSession::TGSession(const Token&) : networkQueue_("com.halyard.session.network") {}

void TGSession::start() {
    // Observers and timers are held by the session, so their blocks hold it weakly; a strong
    // reference would form a cycle and the session would never end.
    std::weak_ptr<TGSession> weak = shared_from_this();
    auto& center = os::NotificationCenter::defaultCenter();
    backgroundObserver_ = center.observe(kSessionDidEnterBackground, [weak](const os::Notification&) {
        if (auto self = weak.lock()) {
            self->didEnterBackground();
        }
    });
    foregroundObserver_ = center.observe(kSessionWillEnterForeground, [weak](const os::Notification&) {
        if (auto self = weak.lock()) {
            self->willEnterForeground();
        }
    });
    serviceTimer_ = TGTimer::make(kSessionServiceInterval, true, [weak] {
        if (auto self = weak.lock()) {
            // The order matters. With the link down, failOverdue withdraws requests from the
            // client before failUnacknowledged could move them to lateAcks_, and both run before a
            // new connection could send expired requests again.
            self->failOverdue();
            self->failUnacknowledged();
            self->checkIfNeedToConnect();
        }
    }, networkQueue_);
    // Only created here; go() starts it, or willEnterForeground() when a connection is wanted.
    runTimer_ = TGTimer::make(kSessionRunInterval, true, [weak] {
        if (auto self = weak.lock()) {
            self->sendIfAny();
        }
    }, networkQueue_);
    networkQueue_.sync([this] {
        // Starts the link wait from now; left at 0, the link would count as down for far longer
        // than kLinkWaitSeconds on the first tick.
        linkUpAt_ = os::now();
        serviceTimer_->start();
    });
    // isOffline_ starts true and blocks connecting, so the current status has to be reported once
    // even if the network never changes.
    startMonitoringNetworkReachability();
}

// Observers go first so that no new events arrive, then the timers and the client end on the queue
// that uses them. Requests still held are released without a completion; clear() is the call that
// reports them.
TGSession::~TGSession() {
    reachabilityObserver_.reset();
    backgroundObserver_.reset();
    foregroundObserver_.reset();
    networkQueue_.sync([this] {
        serviceTimer_->invalidate();
        runTimer_->invalidate();
        if (mqttClient_) {
            mqttClient_->disconnect();
            mqttClient_.reset();
        }
    });
}

// On the network queue the task runs at once, ahead of tasks already queued, and its effects are
// visible when this returns. Code that calls completions therefore has to expect changes to the
// containers during the call.
void TGSession::dispatchOnNetworkQueue(os::Task task) {
    if (isCurrentQueueNetworkQueue()) {
        task();
    } else {
        networkQueue_.async(std::move(task));
    }
}

// A queued task does not keep the session alive: if the session ends first the task is dropped,
// and a request it carried gets no completion.
void TGSession::runOnNetworkQueueWeakly(std::function<void(TGSession&)> task) {
    std::weak_ptr<TGSession> weak = weak_from_this();
    dispatchOnNetworkQueue([weak, task = std::move(task)] {
        if (auto self = weak.lock()) {
            task(*self);
        }
    });
}

void TGSession::go() {
    runOnNetworkQueueWeakly([](TGSession& self) {
        IMLog("TGSession go");
        const std::string userId = self.userId();
        // servedUserId_ starts empty, so the first go() for a real user also takes this path and
        // fails requests queued before it. A repeated go() for the same user keeps the client and
        // its requests.
        if (userId != self.servedUserId_) {
            // Another account logged in: the connection of the earlier one is not kept for it, and what the
            // earlier one left waiting never goes out under it.
            self.servedUserId_ = userId;
            self.dropClient();
            self.isConnecting_ = true;
            self.failWaiting();
        }
        self.needsConnection_ = true;
        // Gives the new attempt a full kLinkWaitSeconds before failOverdue acts.
        self.linkUpAt_ = os::now();
        if (!self.runTimer_->isScheduled()) {
            self.runTimer_->start();
        }
    });
}

void TGSession::dropClient() {
    if (!mqttClient_) {
        return;
    }
    // The client is released before the completions run, so a completion that calls back into the
    // session no longer finds it.
    mqttClient_->disconnect();
    mqttClient_.reset();
    // What the dropped client still carried can never be acknowledged now.
    failRunning();
    // Message ids belong to the dropped client; a new client may use the same numbers, and its
    // acknowledgements would then match old requests. These were already reported failed, so
    // nothing more is reported.
    lateAcks_.clear();
}

void TGSession::failRunning() {
    // Completions may change runningDic_ while they run, so the loop walks a local copy. The
    // clear() is needed because a moved-from map has no specified content.
    auto running = std::move(runningDic_);
    runningDic_.clear();
    for (auto& [messageId, request] : running) {
        SendMsgResult_Success(request, false);
    }
}

void TGSession::clear() {
    networkQueue_.sync([this] {
        IMLog("TGSession clear");
        // The service timer keeps running after this; the false flag is what stops it from
        // connecting again. A later go() revives the session.
        needsConnection_ = false;
        runTimer_->invalidate();
        dropClient();
        isConnecting_ = true;
        failWaiting();
    });
}

void TGSession::failWaiting() {
    // A request that a completion hands over during the loop lands in the emptied queue and is not
    // failed with the others.
    auto waiting = std::move(requestQueue_);
    requestQueue_.clear();
    for (auto& request : waiting) {
        SendMsgResult_Success(request, false);
    }
}

void TGSession::failOverdue() {
    const double now = os::now();
    // While the broker accepts the session, each tick moves linkUpAt_ forward, so it marks the
    // last tick at which the link was up.
    if (!isWaitingForFirstData_) {
        linkUpAt_ = now;
    }
    if (now - linkUpAt_ < kLinkWaitSeconds) {
        return;
    }
    // Both waits must be over. If the link was last up at 100 s and a request came at 105 s,
    // nothing happens to it at 111 s; it fails at 116 s.
    const auto isOverdue = [now](const std::shared_ptr<TGRPCRequest>& request) {
        return now - request->runningStartTime >= kLinkWaitSeconds;
    };
    std::vector<std::shared_ptr<TGRPCRequest>> overdue;
    for (auto waiting = requestQueue_.begin(); waiting != requestQueue_.end();) {
        if (isOverdue(*waiting)) {
            overdue.push_back(*waiting);
            waiting = requestQueue_.erase(waiting);
        } else {
            ++waiting;
        }
    }
    for (auto running = runningDic_.begin(); running != runningDic_.end();) {
        if (isOverdue(running->second)) {
            if (mqttClient_) {
                // Without this the client would still carry the message and could send it on its
                // next connection, after its sender was told it failed.
                mqttClient_->withdrawPublish(running->first);
            }
            overdue.push_back(running->second);
            running = runningDic_.erase(running);
        } else {
            ++running;
        }
    }
    // Completions run only after both containers are settled, because one may add or withdraw
    // requests and invalidate an iterator.
    for (const auto& request : overdue) {
        IMLog("Request {} not acknowledged while the link was down for {} s: failed", request->token,
              kLinkWaitSeconds);
        SendMsgResult_Success(request, false);
    }
}

void TGSession::failUnacknowledged() {
    const double now = os::now();
    std::vector<std::shared_ptr<TGRPCRequest>> overdue;
    for (auto running = runningDic_.begin(); running != runningDic_.end();) {
        // Counts from publishing, not from the hand-over: a request queued at 40 s and published
        // at 50 s fails at the first tick from 80 s on.
        if (now - running->second->publishedAt >= kAckWaitSeconds) {
            overdue.push_back(running->second);
            // The client is not told to withdraw it, so didPublish can still find the request here
            // by the same message id.
            lateAcks_[running->first] = running->second;
            running = runningDic_.erase(running);
        } else {
            ++running;
        }
    }
    for (const auto& request : overdue) {
        IMLog("Request {} not acknowledged for {} s: failed", request->token, kAckWaitSeconds);
        SendMsgResult_Success(request, false);
    }
}

void TGSession::reconnect() {
    // Waits for the queue like clear(), so it must not be called on the network queue.
    networkQueue_.sync([this] {
        IMLog("TGSession reconnect");
        if (mqttClient_) {
            mqttClient_->disconnect();
            // With no host the next service tick cannot see the same endpoint, so it makes a full
            // connect with the current user id, session id and port. The client object and the
            // requests it carries stay.
            mqttClient_->setHost(std::nullopt);
        }
        isConnecting_ = true;
        isWaitingForFirstData_ = true;
        needsConnection_ = true;
        IMLog("TGSession reconnect end");
    });
}

void TGSession::suspendNetwork() {
    runOnNetworkQueueWeakly([](TGSession& self) {
        self.isSuspended_ = true;
        // Published requests fail with the client. Those still in requestQueue_ stay there, as
        // sendIfAny does nothing while isConnecting_ is true.
        self.dropClient();
        self.isConnecting_ = true;
    });
}

void TGSession::resumeNetwork() {
    // needsConnection_ was left as it was, so if a connection was wanted the next service tick
    // makes a new client.
    runOnNetworkQueueWeakly([](TGSession& self) { self.isSuspended_ = false; });
}

std::int32_t TGSession::performRpc_completionBlock(std::shared_ptr<OstraRequest> request,
                                                   TGRPCRequest::Completion completion) {
    return performRpc_completionBlock_quickAckBlock_requiresCompletion_requestClass(
        std::move(request), std::move(completion), nullptr, true, 0);
}

std::int32_t TGSession::performRpc_completionBlock_quickAckBlock_requiresCompletion_requestClass(
    std::shared_ptr<OstraRequest> request, TGRPCRequest::Completion completion, TGRPCRequest::QuickAck quickAck,
    bool requiresCompletion, std::int32_t requestClass) {
    // Taken before the work is posted, so the caller has a token to cancel with even though the
    // request is not queued yet.
    const std::int32_t token = ++sessionTokenCounter;
    auto pending = std::make_shared<TGRPCRequest>();
    pending->token = token;
    pending->requestClass = requestClass;
    // Has to be read before the request is moved away below; a null request counts as sequence
    // number 0.
    pending->runningMessageSeqNo = request ? request->seqid : 0;
    pending->rawRequest = std::move(request);
    pending->completionBlock = std::move(completion);
    pending->quickAckBlock = std::move(quickAck);
    pending->requiresCompletion = requiresCompletion;
    // Set at the hand-over, so time spent in requestQueue_ counts towards the wait in failOverdue.
    pending->runningStartTime = os::now();
    runOnNetworkQueueWeakly([pending](TGSession& self) { self.requestQueue_.push_back(pending); });
    return token;
}

// Reaches only requests not yet published; for one already in runningDic_ nothing happens and its
// result comes as usual. withdrawRpcs covers the published ones.
void TGSession::cancelRpc_notifyServer(std::int32_t token, bool) {
    runOnNetworkQueueWeakly([token](TGSession& self) {
        for (auto it = self.requestQueue_.begin(); it != self.requestQueue_.end(); ++it) {
            if ((*it)->token == token) {
                auto request = *it;
                self.requestQueue_.erase(it);
                self.SendMsgResult_Success(request, false);
                return;
            }
        }
    });
}

void TGSession::withdrawRpcs(std::set<std::int32_t> tokens) {
    if (tokens.empty()) {
        return;
    }
    runOnNetworkQueueWeakly([tokens = std::move(tokens)](TGSession& self) {
        self.withdrawWhere([&tokens](std::int32_t token) { return tokens.contains(token); });
    });
}

void TGSession::withdrawAllRpcs() {
    runOnNetworkQueueWeakly([](TGSession& self) {
        self.withdrawWhere([](std::int32_t) { return true; });
        // Runs after the requests are gone and also catches publishes that no request here stands
        // for.
        if (self.mqttClient_) {
            self.mqttClient_->withdrawAllPublishes();
        }
    });
}

void TGSession::withdrawWhere(const std::function<bool(std::int32_t token)>& which) {
    std::vector<std::shared_ptr<TGRPCRequest>> withdrawn;
    for (auto waiting = requestQueue_.begin(); waiting != requestQueue_.end();) {
        if (which((*waiting)->token)) {
            withdrawn.push_back(*waiting);
            waiting = requestQueue_.erase(waiting);
        } else {
            ++waiting;
        }
    }
    for (auto* published : {&runningDic_, &lateAcks_}) {
        // Requests in lateAcks_ have already had their failure reported, so they are taken from
        // the client and dropped without a second one.
        const bool reported = published == &lateAcks_;
        for (auto running = published->begin(); running != published->end();) {
            if (!which(running->second->token)) {
                ++running;
                continue;
            }
            if (mqttClient_) {
                mqttClient_->withdrawPublish(running->first);
            }
            if (!reported) {
                withdrawn.push_back(running->second);
            }
            running = published->erase(running);
        }
    }
    for (const auto& request : withdrawn) {
        IMLog("Request {} withdrawn", request->token);
        SendMsgResult_Success(request, false);
    }
}

std::int32_t TGSession::GetStandardTime() const {
    // Cuts off the fraction: a clock of 1700000000.9 with a difference of -5 gives 1699999995.
    return static_cast<std::int32_t>(std::trunc(os::now() + timeDifference_));
}

void TGSession::setTimeDifference(std::int32_t difference) {
    const std::int32_t previousDifference = timeDifference_;
    const std::int32_t previousOffset = timeOffsetFromUTC_;
    // Small corrections are ignored so that the time does not jitter: from 0, a difference of 10
    // changes nothing and 11 is taken. The 64-bit subtraction keeps extreme values from
    // overflowing.
    if (std::abs(static_cast<std::int64_t>(difference) - previousDifference) > 10) {
        timeDifference_ = difference;
    }
    // Recomputed even when the difference is kept, so a change of time zone is picked up: a
    // difference of 20 in a zone one hour ahead gives 3620.
    timeOffsetFromUTC_ = timeDifference_ + sessionLocalOffsetFromGMT();
    const bool moved = std::abs(static_cast<std::int64_t>(timeDifference_) - previousDifference) > 10 ||
                       std::abs(static_cast<std::int64_t>(timeOffsetFromUTC_) - previousOffset) > 10;
    IMLog("===== Time Difference: {}, Offset: {}, Dispatch: {}", timeDifference_.load(), timeOffsetFromUTC_.load(),
          moved ? 1 : 0);
}

// Successive calls give 1 to 65534 and then start again at 1: the step that reaches 65535 stores
// and returns 1, which also keeps the counter from wrapping to 0.
std::uint16_t TGSession::getNextSeqid() {
    std::uint16_t next = ++sessionSeqidCounter;
    if (next == 0xFFFF) {
        sessionSeqidCounter = 1;
        next = 1;
    }
    return next;
}

void TGSession::sendIfAny() {
    // isWaitingForFirstData_ is not checked: once a connect call has succeeded, requests go to the
    // client even before the CONNACK, and failOverdue takes them back if the broker never accepts.
    if (isOffline_ || isConnecting_ || !mqttClient_ || !needsConnection_) {
        return;
    }
    auto waiting = std::move(requestQueue_);
    requestQueue_.clear();
    for (auto& request : waiting) {
        static const std::string kNoTopic;
        const auto& raw = request->rawRequest;
        // QoS 1, not retained: the broker answers with a PUBACK, which comes back as didPublish. A
        // request without raw data is handed over with an empty payload and topic.
        const unsigned messageId = mqttClient_->publishData_toTopic_QOS_retain(
            raw ? std::span<const std::uint8_t>(raw->data) : std::span<const std::uint8_t>{},
            raw ? raw->topic : kNoTopic, 1, false);
        // MQTT never uses message id 0, so it stands for a refused publish. The request fails at
        // once and is not queued again.
        if (messageId == 0) {
            SendMsgResult_Success(request, false);
        } else {
            // The client reuses an id only once it holds nothing under it.
            lateAcks_.erase(messageId);
            request->publishedAt = os::now();
            // An acknowledgement arriving on the loop thread before this line is not lost:
            // didPublish posts to this serial queue, so its lookup runs after the current task.
            runningDic_[messageId] = request;
        }
    }
}

void TGSession::checkIfNeedToConnect() {
    if (!needsConnection_ || isSuspended_ || isOffline_) {
        return;
    }
    const std::string userId = this->userId();
    const Endpoint endpoint = this->endpoint();
    // Keeps the low 16 bits, so 67979 becomes 2443. The same cut value is set and compared below;
    // comparing the uncut port would never match for such a setting.
    const auto endpointPort = static_cast<std::uint16_t>(endpoint.port & 0xFFFF);
    if (!mqttClient_) {
        mqttClient_ = std::make_shared<MosquittoClient>(userId);
        mqttClient_->setPort(endpointPort);
        mqttClient_->setDelegate(weak_from_this());
        isConnecting_ = true;
        isWaitingForFirstData_ = true;
    }
    // Three cases: isConnecting_ true means try now; both flags false means the broker has
    // accepted the session; only isWaitingForFirstData_ true means an attempt is out and its
    // CONNACK is awaited.
    if (!isConnecting_) {
        if (!isWaitingForFirstData_) {
            return;
        }
        // After an attempt, ten ticks raise the count from 0 to 10 and return; the eleventh falls
        // through and tries again.
        if (retrySkipCount_ < kSessionConnackWaitTicks) {
            ++retrySkipCount_;
            return;
        }
    }
    IMLog("trying to connect start");
    int result = 0;
    const bool sameEndpoint = mqttClient_->host() && *mqttClient_->host() == endpoint.host &&
                              mqttClient_->port() == endpointPort;
    if (sameEndpoint) {
        // Sets no credentials, so a new session id reaches an existing client only through the
        // other branch: after reconnect() or a change of endpoint.
        result = mqttClient_->reconnect();
    } else {
        std::string sessionId;
        {
            std::lock_guard lock(settingsMutex_);
            sessionId = sessionId_;
        }
        mqttClient_->setUsername(userId);
        mqttClient_->setPassword(std::move(sessionId));
        mqttClient_->setPort(endpointPort);
        result = mqttClient_->connectToHost(endpoint.host);
    }
    IMLog("trying to connect end {}", result);
    // On failure the flag keeps its value. If it was true the next tick tries again; after an
    // expired CONNACK wait it is false, and another ten ticks are counted first.
    if (result == 0) {
        isConnecting_ = false;
    }
    isWaitingForFirstData_ = true;
    retrySkipCount_ = 0;
}

// Does not remove the request from any container; callers do that first. The completion can run
// twice for one request: with an error when the acknowledgement is overdue, then with success when
// it arrives late.
void TGSession::SendMsgResult_Success(const std::shared_ptr<TGRPCRequest>& request, bool success) {
    if (success) {
        if (request->quickAckBlock) {
            request->quickAckBlock();
        }
        if (request->completionBlock) {
            request->completionBlock(request->token, 0, std::nullopt);
        }
        return;
    }
    if (request->completionBlock) {
        request->completionBlock(request->token, 0, TGRPCError{});
    }
}

void TGSession::sendActionMessage_Object(const std::string& name, const TGActionObject& object) {
    TGActionMessageBlock block;
    {
        std::lock_guard lock(settingsMutex_);
        // Copied so that the receiver runs without the lock; it may then call the setters, which
        // take the same mutex.
        block = actionMessageBlock_;
    }
    if (block) {
        block(name, object);
    }
}

void TGSession::startMonitoringNetworkReachability() {
    stopMonitoringNetworkReachability();
    std::weak_ptr<TGSession> weak = weak_from_this();
    auto& reachability = net::Reachability::shared();
    // Registered before the state is read, so a change in between is not missed; a status reported
    // twice is ignored by networkReachabilityCallback.
    reachabilityObserver_ = reachability.addObserver([weak](const net::NetworkState& state) {
        if (auto self = weak.lock()) {
            self->newNetworkStatus_ = sessionStatusOf(state);
            self->networkReachabilityCallback(sessionStatusOf(state));
        }
    });
    const std::int32_t status = sessionStatusOf(reachability.state());
    newNetworkStatus_ = status;
    networkReachabilityCallback(status);
}

void TGSession::stopMonitoringNetworkReachability() {
    reachabilityObserver_.reset();
}

void TGSession::forceUpdateReachability() {
    setReachabilityNeedToChange(sessionStatusOf(net::Reachability::shared().state()));
}

void TGSession::setReachabilityNeedToChange(std::int32_t status) {
    newNetworkStatus_ = status;
    networkReachabilityCallback(newNetworkStatus_);
}

void TGSession::networkReachabilityCallback(std::int32_t status) {
    IMLog("Network status: {}", status);
    runOnNetworkQueueWeakly([status](TGSession& self) {
        // networkStatus_ starts at kNetworkUnknown, so the first report always counts as a change.
        if (status == self.networkStatus_) {
            return;
        }
        self.isOffline_ = status == kNetworkNone;
        self.networkStatus_ = status;
        // A move between cellular and WiFi also lands here: the old connection is no longer relied
        // on, publishing pauses, and the next service tick connects again.
        self.isConnecting_ = true;
        self.isWaitingForFirstData_ = true;
    });
}

void TGSession::didEnterBackground() {
    runOnNetworkQueueWeakly([](TGSession& self) {
        // Publishing stops in the background and new requests wait in requestQueue_; the slower
        // service tick still expires requests and restores the connection.
        self.runTimer_->invalidate();
        self.serviceTimer_->resetTimeout(kSessionBackgroundServiceInterval);
    });
}

void TGSession::willEnterForeground() {
    // Posted ahead of the timer change, so the next service tick already works with the current
    // network status.
    forceUpdateReachability();
    runOnNetworkQueueWeakly([](TGSession& self) {
        // After clear() no connection is wanted, and the run timer stays stopped.
        if (self.needsConnection_ && !self.runTimer_->isScheduled()) {
            self.runTimer_->start();
        }
        self.serviceTimer_->resetTimeout(kSessionServiceInterval);
    });
}

void TGSession::didConnect(int code) {
    IMLog("didConnect {}", code);
    runOnNetworkQueueWeakly([code](TGSession& self) {
        // A refused CONNACK leaves this false, which stops further attempts until go() or
        // reconnect() sets it again.
        self.needsConnection_ = false;
        if (code == 0) {
            self.needsConnection_ = true;
            self.isWaitingForFirstData_ = false;
            self.isConnecting_ = false;
        }
        // Sent for refusals too, so the receiver has to look at the code; 0 means accepted.
        self.sendActionMessage_Object(kActionMessageDidConnect, code);
        if (code != 0) {
            // The broker refused these credentials: the next `go` makes a new client with the current user
            // id and session id.
            self.dropClient();
        }
    });
}

void TGSession::didDisconnect(int code) {
    IMLog("didDisconnect {}", code);
    runOnNetworkQueueWeakly([code](TGSession& self) {
        // runningDic_ is left alone: the client still carries those messages, and their
        // acknowledgements may come after the next connection.
        self.isConnecting_ = true;
        self.isWaitingForFirstData_ = true;
        self.sendActionMessage_Object(kActionMessageDidDisConnect, code);
    });
}

void TGSession::didPublish(unsigned messageId) {
    IMLog("didPublish {}", messageId);
    runOnNetworkQueueWeakly([messageId](TGSession& self) {
        const auto found = self.runningDic_.find(messageId);
        if (found != self.runningDic_.end()) {
            // Holds the request before the erase, which destroys the map's reference and ends the
            // iterator.
            auto request = found->second;
            self.runningDic_.erase(found);
            self.SendMsgResult_Success(request, true);
            return;
        }
        // For example, a request published under id 7 and failed after 30 s waits here; an
        // acknowledgement at 40 s reports it successful after all.
        const auto late = self.lateAcks_.find(messageId);
        if (late != self.lateAcks_.end()) {
            auto request = late->second;
            self.lateAcks_.erase(late);
            IMLog("Request {} acknowledged after it was reported failed", request->token);
            self.SendMsgResult_Success(request, true);
        }
        // Otherwise no request waits for it (it was failed by a refused CONNACK); it completes nothing.
    });
}

void TGSession::didReceiveMessage(std::span<const std::uint8_t> payload, const std::string& topic) {
    IMLog("didReceiveMessage {}: {}", topic, payload.size());
    // Not posted to the network queue like the other events: the payload is only borrowed for this
    // call, and a queued task could run after its bytes are gone.
    sendActionMessage_Object(kActionMessageRecieveMessage, payload);
}

void TGSession::didReceiveResentMessage(std::span<const std::uint8_t> payload, const std::string& topic) {
    // A copy the broker sends again after a lost acknowledgement carries its message's id like the first: the
    // kit knows it by that id in the user's store.
    didReceiveMessage(payload, topic);
}

void TGSession::didSeeLog(const char* line) {
    // The line is passed as an argument and not as the format, so braces in it are printed as they
    // stand.
    IMLog("{}", line);
}

void TGSession::setHost_Port(std::string host, std::int32_t port) {
    std::lock_guard lock(settingsMutex_);
    host_ = std::move(host);
    port_ = port;
}

TGSession::Endpoint TGSession::endpoint() const {
    std::lock_guard lock(settingsMutex_);
    return {host_, port_};
}

// Changes the host alone; when the port changes with it, setHost_Port keeps a connection attempt
// from reading the pair half updated.
void TGSession::setHost(std::string host) {
    std::lock_guard lock(settingsMutex_);
    host_ = std::move(host);
}

std::string TGSession::host() const {
    std::lock_guard lock(settingsMutex_);
    return host_;
}

void TGSession::setPort(std::int32_t port) {
    std::lock_guard lock(settingsMutex_);
    port_ = port;
}

std::int32_t TGSession::port() const {
    std::lock_guard lock(settingsMutex_);
    return port_;
}

// Only stores the id. The next go() compares it with servedUserId_ and then drops the earlier
// user's client and requests.
void TGSession::setUserId(std::string userId) {
    std::lock_guard lock(settingsMutex_);
    userId_ = std::move(userId);
}

std::string TGSession::userId() const {
    std::lock_guard lock(settingsMutex_);
    return userId_;
}

void TGSession::setSessionId(std::string sessionId) {
    std::lock_guard lock(settingsMutex_);
    sessionId_ = std::move(sessionId);
}

// A call that copied the earlier receiver just before this may still run it after this returns.
void TGSession::setActionMessageBlock(TGActionMessageBlock block) {
    std::lock_guard lock(settingsMutex_);
    actionMessageBlock_ = std::move(block);
}

}  // namespace halyard
