#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace net {

enum class NetworkStatus { None, WiFi, Cellular };

struct NetworkState {
    NetworkStatus status = NetworkStatus::WiFi;
    // The cellular radio access technology as the telephony service names it; empty unless cellular.
    std::string radioTechnology;

    static NetworkState none() { return {NetworkStatus::None, {}}; }
    static NetworkState wifi() { return {NetworkStatus::WiFi, {}}; }
    static NetworkState cellular(std::string radioTechnology) {
        return {NetworkStatus::Cellular, std::move(radioTechnology)};
    }

    bool operator==(const NetworkState&) const = default;
};

// How the device reaches the network. A desktop or server has no radio: it starts on Wi-Fi, and tests (or
// whatever knows better) set the state. Observers hear every change, on the thread that made it (the main
// thread in the app).
class Reachability {
  public:
    using Observer = std::function<void(const NetworkState& state)>;

    // Keeps an observer registered for as long as it lives.
    class ObserverToken {
      public:
        ObserverToken() = default;
        ObserverToken(ObserverToken&& other) noexcept;
        ObserverToken& operator=(ObserverToken&& other) noexcept;
        ObserverToken(const ObserverToken&) = delete;
        ObserverToken& operator=(const ObserverToken&) = delete;
        ~ObserverToken();

        void reset();

      private:
        friend class Reachability;
        struct Registry;
        ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id);

        std::weak_ptr<Registry> registry_;
        std::uint64_t id_ = 0;
    };

    Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;
    ~Reachability();

    // The device's one network state.
    static Reachability& shared();

    NetworkState state() const;
    bool isReachable() const { return state().status != NetworkStatus::None; }
    // Notifies the observers when the state differs from the current one.
    void setState(NetworkState state);

    [[nodiscard]] ObserverToken addObserver(Observer observer);

  private:
    mutable std::mutex mutex_;  // guards state_
    NetworkState state_;
    std::shared_ptr<ObserverToken::Registry> registry_;
};

}  // namespace net
