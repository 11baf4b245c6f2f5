#pragma once

#include <mutex>

namespace av {

// Posted on os::NotificationCenter::defaultCenter(), sender the sensor, when the state changes while
// monitoring is on; read the new state from ProximitySensor::shared().proximityState().
inline constexpr const char* kProximityStateDidChangeNotification = "UIDeviceProximityStateDidChangeNotification";

// The device's proximity sensor: whether the phone is held to the ear. It reports only while monitoring is
// on; with monitoring off the state reads false and changes go unnoticed. Safe from any thread; the
// notification is posted on the thread that delivers the change.
class ProximitySensor {
  public:
    static ProximitySensor& shared();

    void setMonitoringEnabled(bool enabled);
    bool isMonitoringEnabled() const;
    bool proximityState() const;

    // The device's event, delivered by tests: the person brings the phone to the ear (true) or takes it away.
    void deliverProximity(bool close);

    // Testing: monitoring off, far from the ear.
    void reset();

  private:
    ProximitySensor() = default;

    mutable std::mutex mutex_;  // guards the fields below
    bool monitoring_ = false;
    bool close_ = false;     // what the sensor senses
    bool reported_ = false;  // what it reports
};

}  // namespace av
