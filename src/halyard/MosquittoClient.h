#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "halyard/MosquittoClientDelegate.h"
#include "halyard/MosquittoEngine.h"

namespace halyard {

// One MQTT engine object with its settings and its loop thread, for the session. connect, reconnect,
// disconnect and publish are called on the session's network queue while the loop thread runs the engine's
// passes; the engine's locks keep the two apart. Delegate calls come on the loop thread.
//
// While the engine has no socket (after a loss, before the next reconnect) the loop thread sleeps until a
// connection is made again or the thread is stopped, instead of spinning.
class MosquittoClient {
  public:
    // initWithClientId: host none, port 1883, keep-alive 600, clean session. An empty id makes no engine
    // object, and every operation then fails with 3 (publish with 0).
    explicit MosquittoClient(const std::string& clientId);
    MosquittoClient(const MosquittoClient&) = delete;
    MosquittoClient& operator=(const MosquittoClient&) = delete;
    ~MosquittoClient();

    const std::optional<std::string>& host() const { return host_; }
    void setHost(std::optional<std::string> host) { host_ = std::move(host); }
    std::uint16_t port() const { return port_; }
    void setPort(std::uint16_t port) { port_ = port; }
    const std::optional<std::string>& username() const { return username_; }
    void setUsername(std::optional<std::string> username) { username_ = std::move(username); }
    const std::optional<std::string>& password() const { return password_; }
    void setPassword(std::optional<std::string> password) { password_ = std::move(password); }
    std::uint16_t keepAlive() const { return keepAlive_; }
    void setKeepAlive(std::uint16_t seconds) { keepAlive_ = seconds; }
    bool cleanSession() const { return cleanSession_; }
    void setCleanSession(bool cleanSession) { cleanSession_ = cleanSession; }
    void setDelegate(std::weak_ptr<MosquittoClientDelegate> delegate);

    // Blocking TCP connect and CONNECT; starts the loop thread on success. Engine results pass through.
    int connect();
    int connectToHost(std::string host);
    int reconnect();
    // Sends DISCONNECT when connected (the delegate then hears didDisconnect(0) on this thread) and ends
    // the loop thread. Never call it from a delegate call.
    void disconnect();

    void startThread();
    void stopThread();
    bool isThreadRunning() const { return thread_.joinable(); }
    // Whether the calling thread is some client's loop thread: what would join it (a delegate's end) must not
    // run there.
    static bool isCallingFromLoopThread();
    int loop();

    // The message id, or 0 when the engine refused the message. A QoS 1 or 2 message made while the link
    // is down is kept by the engine and sent after the next reconnect: it is taken, and gets its id.
    unsigned publishData_toTopic_QOS_retain(std::span<const std::uint8_t> payload, const std::string& topic, int qos,
                                            bool retain);
    // Takes back a QoS 1 publish that waits for its PUBACK: it is never sent again, on this connection or
    // the next.
    void withdrawPublish(unsigned messageId);
    // Takes back every publish that waits for its PUBACK or for room to go out, as withdrawPublish does.
    void withdrawAllPublishes();
    void subscribe(const std::string& topic);
    void subscribe_withQos(const std::string& topic, unsigned qos);
    void unsubscribe(const std::string& topic);
    void setMessageRetry(unsigned seconds);
    void setLogPriorities_destinations(int priorities, int destinations);

    static std::string version();
    static void destroy();

    // The engine object, for tests that check its books.
    mosquitto* engine() const { return mosq_.get(); }
    // Loop passes run so far.
    std::uint64_t loopPasses() const { return passes_; }
    // Whether the loop thread is making passes: false once it is stopped or asleep until the next connection.
    bool isMakingPasses() const { return makingPasses_; }

  private:
    static void onConnect(mosquitto*, void* client, int code);
    static void onDisconnect(mosquitto*, void* client, int code);
    static void onPublish(mosquitto*, void* client, int mid);
    static void onMessage(mosquitto*, void* client, const mosquitto_message* message);
    static void onSubscribe(mosquitto*, void* client, int mid, int count, const int* granted);
    static void onUnsubscribe(mosquitto*, void* client, int mid);
    static void onLog(mosquitto*, void* client, int level, const char* line);

    std::shared_ptr<MosquittoClientDelegate> delegate() const;
    void connected();
    void runLoopThread();

    EnginePtr mosq_;
    std::thread thread_;
    bool cleanSession_ = true;
    std::uint16_t port_ = 1883;
    std::uint16_t keepAlive_ = 600;
    std::optional<std::string> host_;
    std::optional<std::string> username_;
    std::optional<std::string> password_;

    mutable std::mutex delegateMutex_;  // guards delegate_
    std::weak_ptr<MosquittoClientDelegate> delegate_;

    std::mutex wakeMutex_;  // guards stopping_ and connections_
    std::condition_variable wake_;
    bool stopping_ = false;
    std::uint64_t connections_ = 0;
    std::atomic<std::uint64_t> passes_{0};
    std::atomic<bool> makingPasses_{false};
};

}  // namespace halyard
