#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/LocalMoment.h"
#include "platform/os/Clock.h"

namespace lumesca {

// The time texts of the message tab's rows (MessageCellModel::getFinalTime). The list is rebuilt whole at
// every message, yet most rows keep their last message: a stored time is parsed, read in the calendar and
// formatted once and kept while a row still shows it; each rebuild reads the clock and today once.
class MessageTimeTexts {
  public:
    // The texts asked for until the next call are seen from `now`. Times no row asked for since the
    // previous call are forgotten, and all are when the device's time zone or locale has changed.
    void seenAt(os::Seconds now);
    std::string textFor(std::string_view timeText);

  private:
    struct Sent {
        LocalMoment moment;
        std::string clock;
        std::string dateAndClock;
        std::string year;
    };

    std::optional<Sent>& sentAt(std::string_view timeText);
    static const std::string& formatted(std::string& kept, const Sent& sent, std::string_view pattern);

    std::optional<LocalMoment> now_;
    std::string deviceSettings_;
    std::unordered_map<std::string, std::optional<Sent>> current_;
    std::unordered_map<std::string, std::optional<Sent>> previous_;
};

}  // namespace lumesca
