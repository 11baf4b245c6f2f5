#include "chat/MessageTimeTexts.h"

#include <algorithm>

#include <fmt/format.h>

#include "foundation/DateExtensions.h"
#include "platform/os/Device.h"

namespace lumesca {
namespace {

constexpr std::size_t kMessageTimeTextLength = 19;

}  // namespace

void MessageTimeTexts::seenAt(os::Seconds now) {
    const os::Device& device = os::Device::current();
    std::string settings = device.timeZone() + '\x1f' + device.locale();
    if (settings != deviceSettings_) {
        current_.clear();
        deviceSettings_ = std::move(settings);
    }
    previous_ = std::move(current_);
    current_.clear();
    now_ = LocalMoment::at(now);
}

std::optional<MessageTimeTexts::Sent>& MessageTimeTexts::sentAt(std::string_view timeText) {
    const std::string key(timeText);
    if (const auto kept = current_.find(key); kept != current_.end()) {
        return kept->second;
    }
    if (const auto earlier = previous_.find(key); earlier != previous_.end()) {
        return current_.emplace(key, std::move(earlier->second)).first->second;
    }
    std::optional<Sent> sent;
    if (const auto moment = LocalMoment::ofTimeText(timeText)) {
        sent = Sent{*moment, {}, {}, {}};
    }
    return current_.emplace(key, std::move(sent)).first->second;
}

const std::string& MessageTimeTexts::formatted(std::string& kept, const Sent& sent,
                                               std::string_view pattern) {
    if (kept.empty()) {
        kept = DateExtensions::stringWithFormat(sent.moment.seconds, pattern);
    }
    return kept;
}

std::string MessageTimeTexts::textFor(std::string_view timeText) {
    // A short text would be read past its end at fixed positions: such a row shows no time.
    if (timeText.size() < kMessageTimeTextLength || !now_) {
        return {};
    }
    auto& found = sentAt(timeText.substr(0, kMessageTimeTextLength));
    if (!found) {
        return {};
    }
    Sent& sent = *found;
    const LocalMoment& today = *now_;
    const int64_t calendarDays = static_cast<int64_t>(today.julianDay) - sent.moment.julianDay;
    const bool sameYear = sent.moment.year == today.year;
    const bool sameMonth = sameYear && sent.moment.month == today.month;
    if (calendarDays == 0) {
        return formatted(sent.clock, sent, "HH:mm");
    }
    if (calendarDays < 0) {
        return formatted(sent.dateAndClock, sent, "MM-dd HH:mm");
    }
    // The age counts whole 24-hour periods, so a message 10 days and 8 hours old is "10天前" whatever the
    // hours of the two days; one from an earlier date that is not yet a day old is still yesterday's.
    const int64_t days = std::max<int64_t>(1, sent.moment.wholeDaysUntil(today));
    if (days == 2) {
        return "前天";
    }
    if (days == 1) {
        return "昨天";
    }
    if (days > 6) {
        if (sameMonth) {
            return fmt::format("{}天前", days);
        }
        return sameYear ? formatted(sent.dateAndClock, sent, "MM-dd HH:mm")
                        : formatted(sent.year, sent, "yyyy年");
    }
    const int64_t weekday = today.mondayBasedWeekday();
    if (days < weekday) {
        return fmt::format("周{}", weekday - days);
    }
    if (sameMonth) {
        return fmt::format("{}天前", days);
    }
    return formatted(sent.dateAndClock, sent, "MM-dd HH:mm");
}

}  // namespace lumesca
