/*
 * Builds the encrypted replies that handlers share, and turns request fields and moments into
 * usable values. Page and page size both go through `schoolNumberField` and are then clamped, so
 * bad input gives a valid number instead of a refusal. Times are written in the device's time
 * zone.
 */
#include "SchoolReplies.h"

#include <chrono>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "foundation/ZonedTime.h"

namespace lumesca::localstack {

using test::ServerCall;
using test::ServerReply;

ServerReply schoolRefusal(const std::string& message) {
    return ServerReply::encrypted({{"result", "0"}, {"msg", message}});
}

ServerReply schoolSessionExpired() {
    return ServerReply::encrypted({{"result", "0"}, {"ret", -500}, {"msg", "请重新登录"}});
}

ServerReply schoolDone() {
    return ServerReply::encrypted({{"result", "1"}, {"ret", "0"}, {"msg", "成功"}});
}

std::optional<std::int64_t> schoolNumberField(const ServerCall& call, const char* field) {
    const auto text = call.field(field);
    if (!text) {
        return std::nullopt;
    }
    try {
        std::size_t used = 0;
        const auto number = std::stoll(*text, &used);
        // `stoll` stops at the first character it cannot use, so the whole text must have been
        // consumed: "12" gives 12, "12a" gives nothing. Empty, non-numeric and out-of-range texts
        // throw and end in the handler below.
        return used == text->size() ? std::optional<std::int64_t>(number) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int schoolPage(const ServerCall& call, const char* field) {
    // Clamped in 64 bits before the cast, so a huge number cannot wrap around. A missing field,
    // "0" and "-3" all give page 1.
    return static_cast<int>(
        std::clamp<std::int64_t>(schoolNumberField(call, field).value_or(1), 1, std::numeric_limits<int>::max()));
}

int schoolPageSize(const ServerCall& call, const char* field, int fallback, int largest) {
    // With `largest` 50, "200" gives 50 and "0" gives 1. `largest` must be at least 1, as clamp
    // needs ordered bounds.
    return static_cast<int>(std::clamp<std::int64_t>(schoolNumberField(call, field).value_or(fallback), 1, largest));
}

std::string schoolTimeText(std::chrono::sys_seconds moment) {
    const CivilTime civil =
        civilTime(static_cast<double>(moment.time_since_epoch().count()), deviceTimeZoneId());
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", civil.year, civil.month, civil.day, civil.hour,
                       civil.minute, civil.second);
}

std::string schoolNow() {
    return schoolTimeText(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
}

}  // namespace lumesca::localstack
