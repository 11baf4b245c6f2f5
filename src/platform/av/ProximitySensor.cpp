/*
 * Keeps what the sensor senses apart from what it reports, so that a change sensed with monitoring
 * off comes to light once monitoring is turned on. Both setters work out the change under the lock
 * and post the notification after releasing it, so an observer can read the state.
 */
#include "platform/av/ProximitySensor.h"

#include "platform/os/NotificationCenter.h"

namespace av {

ProximitySensor& ProximitySensor::shared() {
    static ProximitySensor instance;
    return instance;
}

void ProximitySensor::setMonitoringEnabled(bool enabled) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        monitoring_ = enabled;
        const bool reported = enabled && close_;
        // Turning monitoring on with the phone already at the ear posts a change; turning it off
        // drops the state to false without one.
        changed = enabled && reported != reported_;
        reported_ = reported;
    }
    if (changed) {
        os::NotificationCenter::defaultCenter().post({kProximityStateDidChangeNotification, {}, nullptr, this});
    }
}

bool ProximitySensor::isMonitoringEnabled() const {
    std::lock_guard lock(mutex_);
    return monitoring_;
}

bool ProximitySensor::proximityState() const {
    std::lock_guard lock(mutex_);
    return reported_;
}

void ProximitySensor::deliverProximity(bool close) {
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        // Kept even with monitoring off, for setMonitoringEnabled() to pick up later.
        close_ = close;
        if (monitoring_ && reported_ != close) {
            reported_ = close;
            changed = true;
        }
    }
    if (changed) {
        os::NotificationCenter::defaultCenter().post({kProximityStateDidChangeNotification, {}, nullptr, this});
    }
}

void ProximitySensor::reset() {
    std::lock_guard lock(mutex_);
    monitoring_ = false;
    close_ = false;
    reported_ = false;
}

}  // namespace av
