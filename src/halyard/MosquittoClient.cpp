/*
 * Owns one engine object and the thread that drives it, and turns the engine's callbacks into
 * delegate calls. connect and reconnect stop the loop thread, let the engine set up a new
 * connection, then start the thread again through connected. runLoopThread repeats loop until it
 * is told to stop, sleeping on wake_ while there is no connection. Events come back through the
 * static callbacks, which recover the client from the user pointer and drop the event if the
 * delegate is gone.
 */
#include "halyard/MosquittoClient.h"

#include <chrono>
#include <sys/prctl.h>
#include <vector>

#include <fmt/format.h>

#include "halyard/MosquittoInternal.h"

namespace halyard {
namespace {

// Each thread has its own copy, set at the start of runLoopThread. It needs no reset, because the
// thread ends when that method returns.
thread_local bool clientOnLoopThread = false;

}  // namespace

MosquittoClient::MosquittoClient(const std::string& clientId) {
    engine_lib_init();
    // The engine hands `this` back to each static callback as its client argument, so the object
    // must stay at one address; copying is deleted in the class.
    mosq_ = engine_new(clientId.c_str(), cleanSession_, this);
    if (!mosq_) {
        return;
    }
    engine_set_reconnect_wait(mosq_.get(), 1, 1, false);
    engine_connect_callback_set(mosq_.get(), &MosquittoClient::onConnect);
    engine_disconnect_callback_set(mosq_.get(), &MosquittoClient::onDisconnect);
    engine_publish_callback_set(mosq_.get(), &MosquittoClient::onPublish);
    engine_message_callback_set(mosq_.get(), &MosquittoClient::onMessage);
    engine_subscribe_callback_set(mosq_.get(), &MosquittoClient::onSubscribe);
    engine_unsubscribe_callback_set(mosq_.get(), &MosquittoClient::onUnsubscribe);
    engine_log_callback_set(mosq_.get(), &MosquittoClient::onLog);
}

MosquittoClient::~MosquittoClient() {
    // The loop thread uses this object's members, so it has to be joined before they are
    // destroyed. A thread cannot join itself, so the destructor must not run on the loop thread.
    stopThread();
}

void MosquittoClient::setDelegate(std::weak_ptr<MosquittoClientDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<MosquittoClientDelegate> MosquittoClient::delegate() const {
    std::lock_guard lock(delegateMutex_);
    // The returned pointer keeps the delegate alive for the length of a callback, even if its
    // owner lets go meanwhile. The callback may then hold the last reference, and the delegate
    // ends on the thread that runs it.
    return delegate_.lock();
}

int MosquittoClient::connect() {
    if (!mosq_) {
        return MOSQ_ERR_INVAL;
    }
    engine_set_credentials(mosq_.get(), username_ ? username_->c_str() : nullptr,
                           password_ ? password_->c_str() : nullptr);
    // The loop must not run a pass while the engine swaps its socket.
    stopThread();
    // An unset host goes in as null and comes back as MOSQ_ERR_INVAL. After any failure the loop
    // thread stays stopped until a later connect or reconnect succeeds.
    const int rc = engine_connect(mosq_.get(), host_ ? host_->c_str() : nullptr, port_, keepAlive_);
    if (rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    connected();
    return MOSQ_ERR_SUCCESS;
}

int MosquittoClient::connectToHost(std::string host) {
    host_ = std::move(host);
    return connect();
}

int MosquittoClient::reconnect() {
    if (!mosq_) {
        return MOSQ_ERR_INVAL;
    }
    stopThread();
    // Uses the host, port, keep-alive and credentials the engine got from the last connect, so
    // values set on this class since then wait for the next connect. Before a first connect the
    // engine has no host and answers MOSQ_ERR_INVAL.
    const int rc = engine_reconnect(mosq_.get());
    if (rc == MOSQ_ERR_SUCCESS) {
        connected();
    }
    return rc;
}

void MosquittoClient::connected() {
    {
        std::lock_guard lock(wakeMutex_);
        ++connections_;
    }
    wake_.notify_all();
    startThread();
}

void MosquittoClient::disconnect() {
    if (!mosq_) {
        return;
    }
    // The loop stops first, so DISCONNECT and the closing of the socket happen on this thread alone.
    stopThread();
    engine_disconnect(mosq_.get());
}

void MosquittoClient::startThread() {
    if (thread_.joinable() || !mosq_) {
        return;
    }
    {
        std::lock_guard lock(wakeMutex_);
        // A flag left over from the last stopThread would make the new thread return before its
        // first pass.
        stopping_ = false;
    }
    makingPasses_ = true;
    thread_ = std::thread([this] { runLoopThread(); });
}

void MosquittoClient::stopThread() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard lock(wakeMutex_);
        // Set under the mutex so that a loop thread between testing its wait condition and falling
        // asleep cannot miss the change. The notify below reaches a sleeping thread, and
        // engine_wake reaches one inside poll.
        stopping_ = true;
    }
    wake_.notify_all();
    engine_wake(mosq_.get());  // cuts a pass waiting on the socket short
    thread_.join();
}

bool MosquittoClient::isCallingFromLoopThread() {
    return clientOnLoopThread;
}

void MosquittoClient::runLoopThread() {
    clientOnLoopThread = true;
    // The pause between passes is 100 microseconds; the default timer slack would stretch it by half.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    while (true) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(wakeMutex_);
            if (stopping_) {
                makingPasses_ = false;
                return;
            }
            // Taken before the pass, so a connection made during it still counts as new. If seen
            // is 3 and the count becomes 4 before the wait below, the wait returns at once.
            seen = connections_;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        // Other errors do not put the thread to sleep: it goes round again, and if the socket is
        // gone the next pass returns MOSQ_ERR_NO_CONN.
        if (loop() == MOSQ_ERR_NO_CONN) {
            std::unique_lock lock(wakeMutex_);
            makingPasses_ = false;
            wake_.wait(lock, [&] { return stopping_ || connections_ != seen; });
            // When a stop ended the wait this stays false, and the check at the top of the loop
            // then returns.
            makingPasses_ = !stopping_;
        }
    }
}

int MosquittoClient::loop() {
    ++passes_;
    return engine_loop(mosq_.get(), keepAlive_, 1);
}

unsigned MosquittoClient::publishData_toTopic_QOS_retain(std::span<const std::uint8_t> payload,
                                                         const std::string& topic, int qos, bool retain) {
    int mid = 0;
    const int rc = engine_publish(mosq_.get(), &mid, topic.c_str(), payload.size(), payload.data(), qos, retain);
    // At QoS 0 the engine keeps no record, so without a connection the message is gone and the
    // result is 0.
    if (rc == MOSQ_ERR_SUCCESS || (rc == MOSQ_ERR_NO_CONN && qos > 0)) {
        return static_cast<unsigned>(mid);
    }
    return 0;
}

void MosquittoClient::withdrawPublish(unsigned messageId) {
    // MQTT message ids are 16 bits wide, so an id returned by publishData_toTopic_QOS_retain
    // survives the narrowing.
    _mosquitto_message_delete(mosq_.get(), static_cast<std::uint16_t>(messageId), mosquitto_msg_direction::out);
}

void MosquittoClient::withdrawAllPublishes() {
    if (mosq_) {
        _mosquitto_message_out_withdraw_all(mosq_.get());
    }
}

void MosquittoClient::subscribe(const std::string& topic) {
    subscribe_withQos(topic, 1);
}

void MosquittoClient::subscribe_withQos(const std::string& topic, unsigned qos) {
    // Needs a live connection, since the engine does not queue a subscription without a socket.
    // The null argument means that no message id is handed back to the caller.
    engine_subscribe(mosq_.get(), nullptr, topic.c_str(), static_cast<int>(qos));
}

void MosquittoClient::unsubscribe(const std::string& topic) {
    engine_unsubscribe(mosq_.get(), nullptr, topic.c_str());
}

void MosquittoClient::setMessageRetry(unsigned seconds) {
    mosquitto_message_retry_set(mosq_.get(), seconds);
}

void MosquittoClient::setLogPriorities_destinations(int, int) {}

std::string MosquittoClient::version() {
    int major = 0;
    int minor = 0;
    int revision = 0;
    engine_lib_version(&major, &minor, &revision);
    return fmt::format("{}.{}.{}", major, minor, revision);
}

void MosquittoClient::destroy() {
    engine_lib_cleanup();
}

void MosquittoClient::onConnect(mosquitto*, void* client, int code) {
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        delegate->didConnect(code);
    }
}

void MosquittoClient::onDisconnect(mosquitto*, void* client, int code) {
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        delegate->didDisconnect(code);
    }
}

void MosquittoClient::onPublish(mosquitto*, void* client, int mid) {
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        delegate->didPublish(static_cast<unsigned>(mid));
    }
}

void MosquittoClient::onMessage(mosquitto*, void* client, const mosquitto_message* message) {
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        // Only the DUP mark set by the broker decides the route; no ids are compared here.
        if (message->dup) {
            delegate->didReceiveResentMessage(message->payload, message->topic);
        } else {
            delegate->didReceiveMessage(message->payload, message->topic);
        }
    }
}

void MosquittoClient::onSubscribe(mosquitto*, void* client, int mid, int count, const int* granted) {
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        delegate->didSubscribe(static_cast<unsigned>(mid), std::vector<int>(granted, granted + count));
    }
}

void MosquittoClient::onUnsubscribe(mosquitto*, void* client, int mid) {
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        delegate->didUnsubscribe(static_cast<unsigned>(mid));
    }
}

void MosquittoClient::onLog(mosquitto*, void* client, int, const char* line) {
    if (line == nullptr) {
        return;
    }
    // Runs on whichever thread logs, which can be the one calling connect, and the line is valid
    // only during the call.
    if (auto delegate = static_cast<MosquittoClient*>(client)->delegate()) {
        delegate->didSeeLog(line);
    }
}

}  // namespace halyard
