#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/LoopbackApiServer.h"

namespace lumesca::localstack {

class SchoolStore;

// What every host of the school answers alike: refusals, the expired session, the page a list asks for and
// the time stamps it writes.

// A refusal the client shows: "result" "0" and the message.
test::ServerReply schoolRefusal(const std::string& message);
// What the real gateway answers to a request whose session is gone: the client logs out.
test::ServerReply schoolSessionExpired();
// The reply of a write that went in.
test::ServerReply schoolDone();

// The whole number a call carries under `field`; nothing when it is missing or malformed.
std::optional<std::int64_t> schoolNumberField(const test::ServerCall& call, const char* field);
// The page a list asks for under `field` (pages from 1); a missing, malformed or smaller page is page 1.
int schoolPage(const test::ServerCall& call, const char* field = "page");
// The page size asked for under `field`, kept between 1 and `largest`; `fallback` when it is missing or
// malformed.
int schoolPageSize(const test::ServerCall& call, const char* field, int fallback, int largest);

// "yyyy-MM-dd HH:mm:ss" of `moment` on a clock in the time zone the app's clock shows (the device's: $TZ, else
// the school's own), so that what the app stamps and what the school stamps read alike.
std::string schoolTimeText(std::chrono::sys_seconds moment);
// The same of the system clock now.
std::string schoolNow();

// The slice of `rows` that page `page` (from 1) of `pageSize` rows covers.
template <class Row>
std::vector<Row> schoolPageOf(std::vector<Row> rows, int page, int pageSize) {
    const auto first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
    if (page < 1 || pageSize < 1 || first >= rows.size()) {
        return {};
    }
    const auto last = std::min(rows.size(), first + static_cast<std::size_t>(pageSize));
    return {std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(last))};
}

}  // namespace lumesca::localstack
