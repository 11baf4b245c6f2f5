#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/Clock.h"

namespace sdk {

// The outside usage-analytics service: started with the app's key and channel, told the app's version and
// which screens begin and end being shown. Nothing is sent anywhere; everything is recorded for tests. Of the
// page events, at least the latest kKeptPageEvents are kept and never more than twice as many, so that an
// app running for weeks does not keep every screen it ever showed. Main thread only.
class Analytics {
  public:
    struct Configuration {
        std::string appKey;
        std::string channelId;
        bool crashReportEnabled = true;
        bool logEnabled = false;
    };

    struct PageEvent {
        enum class Kind { Begin, End };
        Kind kind;
        std::string page;
        os::Seconds time;
        bool operator==(const PageEvent&) const = default;
    };

    static constexpr std::size_t kKeptPageEvents = 1000;

    static Analytics& shared();

    void setLogEnabled(bool enabled) { configuration_.logEnabled = enabled; }
    void setCrashReportEnabled(bool enabled) { configuration_.crashReportEnabled = enabled; }
    // Starts the service with this configuration; a second start replaces the first.
    void startWithConfiguration(Configuration configuration);
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }

    void beginLogPageView(std::string page);
    void endLogPageView(std::string page);

    // Testing.
    bool isStarted() const { return started_; }
    const Configuration& configuration() const { return configuration_; }
    const std::string& appVersion() const { return appVersion_; }
    // The page events kept, oldest first.
    const std::vector<PageEvent>& pageEvents() const { return events_; }
    // The pages begun and not yet ended, oldest first, however long ago they began.
    const std::vector<std::string>& openPages() const { return openPages_; }
    void reset();

  private:
    Analytics() = default;

    bool started_ = false;
    Configuration configuration_;
    std::string appVersion_;
    void record(PageEvent event);

    std::vector<PageEvent> events_;
    std::vector<std::string> openPages_;
};

}  // namespace sdk
