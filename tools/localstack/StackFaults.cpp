/*
 * Decides which requests and chat packets of the local servers are disturbed, by drawing from a
 * seed instead of a random source. Each request is reduced to a text key, the plan counts how
 * often that key was asked, and seed, key and count together give the draw. The nth asking of a
 * key thus meets the same fault in every run with the same seed and rates, however other requests
 * fall between. Rates come from `standard` or a JSON file; the counters are shared between threads
 * under one mutex, while drawing needs no lock.
 */
#include "StackFaults.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "platform/os/Files.h"

namespace lumesca::localstack {
namespace {

// splitmix64: spreads every bit of its input over the whole word, so neighbouring counts draw unrelated
// values.
std::uint64_t faultMix(std::uint64_t value) {
    // Unsigned arithmetic wraps round by definition, and the mixing relies on that.
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// FNV-1a: the same number for the same text on every machine, unlike std::hash.
std::uint64_t faultTextHash(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : text) {
        // Plain char is signed on some platforms. Without the cast, bytes above 0x7F would be
        // sign-extended there and hash to another number.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    return hash;
}

// A draw in [0, 1).
double faultUnit(std::uint64_t value) {
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly. The largest result stays
    // just below 1, so a rate of 1 hits every draw and a rate of 0 hits none.
    constexpr double kTwoToTheMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(value >> 11) * kTwoToTheMinus53;
}

// What the request asks for: a routed command is named by its `commandtype`, which travels as a form field or
// as a part of a multipart upload.
std::string faultRequestKey(std::string_view server, const test::LoopbackRequest& request) {
    std::string command = request.field("commandtype").value_or("");
    // The multipart part is looked at only when the form field is absent or empty. Without any
    // command the key simply ends after the path.
    if (const auto* part = request.part("commandtype"); command.empty() && part != nullptr) {
        command = part->content;
    }
    return fmt::format("{} {} {} {}", server, request.method, request.path, command);
}

// Maps the names allowed in a rates file to the fields they set. A new HTTP fault also needs its
// place in the sum checked by `read`, in the loop of `faultFor` and in `kindName`.
constexpr std::pair<const char*, double StackFaultRates::*> kFaultRateNames[] = {
    {"delay", &StackFaultRates::delay},   {"stall", &StackFaultRates::stall},
    {"cut", &StackFaultRates::cut},       {"reset", &StackFaultRates::reset},
    {"refuse", &StackFaultRates::refuse}, {"chatCut", &StackFaultRates::chatCut},
};

constexpr std::pair<const char*, std::chrono::milliseconds StackFaultRates::*> kFaultPauseNames[] = {
    {"longestDelay", &StackFaultRates::longestDelay},
    {"longestStall", &StackFaultRates::longestStall},
};

// The chat packets by the name their type has in MQTT.
std::string_view faultChatPacketName(std::uint8_t type) {
    // The packet type is the high half of MQTT's first byte. The low four bits hold flags and must
    // be cleared beforehand: SUBSCRIBE travels as 0x82 but is matched as 0x80.
    switch (type) {
        case 0x10: return "CONNECT";
        case 0x30: return "PUBLISH";
        case 0x40: return "PUBACK";
        case 0x50: return "PUBREC";
        case 0x60: return "PUBREL";
        case 0x70: return "PUBCOMP";
        case 0x80: return "SUBSCRIBE";
        case 0xA0: return "UNSUBSCRIBE";
        case 0xC0: return "PINGREQ";
        case 0xE0: return "DISCONNECT";
        default: return "OTHER";
    }
}

// Reads one entry of a rates file into `rates`; false, with `error` set, when it names nothing known or its
// value is out of bounds.
bool faultReadEntry(const std::string& file, const std::string& name, const nlohmann::json& value,
                    StackFaultRates& rates, std::string& error) {
    if (const auto* rate = std::ranges::find(kFaultRateNames, name,
                                             &std::pair<const char*, double StackFaultRates::*>::first);
        rate != std::end(kFaultRateNames)) {
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1) {
            error = fmt::format("{}: the rate of \"{}\" is not a number from 0 to 1", file, name);
            return false;
        }
        rates.*(rate->second) = value.get<double>();
        return true;
    }
    const auto* pause = std::ranges::find(
        kFaultPauseNames, name, &std::pair<const char*, std::chrono::milliseconds StackFaultRates::*>::first);
    if (pause == std::end(kFaultPauseNames)) {
        error = fmt::format("{}: no fault is called \"{}\"", file, name);
        return false;
    }
    // A value that is not a number becomes 0, which the lower bound refuses, so one message serves
    // both cases. The bound also keeps the pause at 1 ms or more after rounding, and `faultFor`
    // divides by it.
    const std::chrono::duration<double> longest{value.is_number() ? value.get<double>() : 0.0};
    if (longest < std::chrono::milliseconds{1} || longest > StackFaultRates::kLongestPauseAllowed) {
        error = fmt::format("{}: \"{}\" is not a number of seconds from 0.001 to {}", file, name,
                            StackFaultRates::kLongestPauseAllowed.count());
        return false;
    }
    rates.*(pause->second) = std::chrono::round<std::chrono::milliseconds>(longest);
    return true;
}

}  // namespace

// The five HTTP rates add up to 0.25, so about one request in four is disturbed, and about two
// chat packets in a hundred are cut.
StackFaultRates StackFaultRates::standard() {
    return {.delay = 0.12, .stall = 0.04, .cut = 0.03, .reset = 0.03, .refuse = 0.03, .chatCut = 0.02};
}

std::optional<StackFaultRates> StackFaultRates::read(const std::filesystem::path& file, std::string& error) {
    const auto text = os::readFile(file);
    if (!text) {
        error = "cannot read the fault rates in " + file.string();
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        error = file.string() + " is not a JSON object of rates";
        return std::nullopt;
    }
    // Names the file leaves out keep the defaults of the type, not the values of `standard`.
    StackFaultRates rates;
    for (const auto& [name, value] : json.items()) {
        if (!faultReadEntry(file.string(), name, value, rates, error)) {
            return std::nullopt;
        }
    }
    // The HTTP faults share one draw from 0 to 1, so a sum above 1 would leave the last ones less
    // room than their rate says. `chatCut` has a draw of its own and is not counted.
    if (rates.delay + rates.stall + rates.cut + rates.reset + rates.refuse > 1) {
        error = file.string() + ": the rates of the HTTP faults add up to more than 1";
        return std::nullopt;
    }
    return rates;
}

StackFaultPlan::StackFaultPlan(std::uint64_t seed, StackFaultRates rates, StackLog log)
    : seed_(seed), rates_(rates), log_(std::move(log)) {}

// Returns how often the key was asked before this time, so the first asking gets 0. Looking up and
// counting happen under one lock, which gives two threads with the same key different numbers.
std::uint64_t StackFaultPlan::countAsking(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto found = asked_.find(key);
    if (found == asked_.end()) {
        found = asked_.emplace(key, 0).first;
    }
    return found->second++;
}

std::uint64_t StackFaultPlan::drawFor(const std::string& key, std::uint64_t asked) const {
    return faultMix(seed_ ^ faultMix(faultTextHash(key) ^ faultMix(asked)));
}

test::LoopbackFault StackFaultPlan::faultFor(std::string_view server, const test::LoopbackRequest& request) {
    const std::string key = faultRequestKey(server, request);
    const std::uint64_t asked = countAsking(key);
    const std::uint64_t draw = drawFor(key, asked);
    // The rates lie end to end on the range from 0 to 1, and each miss subtracts its share. With
    // the standard rates a draw of 0.14 misses delay, leaves 0.02 and falls within stall's 0.04;
    // 0.30 passes all five and disturbs nothing. Changing the order changes which fault a seed
    // produces.
    double left = faultUnit(draw);
    Kind kind = Kind::None;
    for (const auto& [rate, candidate] :
         {std::pair{rates_.delay, Kind::Delay}, std::pair{rates_.stall, Kind::Stall},
          std::pair{rates_.cut, Kind::Cut}, std::pair{rates_.reset, Kind::Reset},
          std::pair{rates_.refuse, Kind::Refuse}}) {
        if (left < rate) {
            kind = candidate;
            break;
        }
        left -= rate;
    }
    if (kind == Kind::None) {
        return {};
    }
    const auto longest = kind == Kind::Stall ? rates_.longestStall : rates_.longestDelay;
    // The pause runs from 1 ms to the longest allowed. The draw is mixed again because its high
    // bits already chose the fault, which would otherwise tie the length of the pause to its kind.
    const std::chrono::milliseconds pause{1 + faultMix(draw) % static_cast<std::uint64_t>(longest.count())};
    {
        // The lock ends before the log is called. A log function that asked for `count` would
        // otherwise block on a mutex its own thread holds.
        std::lock_guard lock(mutex_);
        ++counts_[static_cast<std::size_t>(kind)];
    }
    if (log_) {
        const bool paused = kind == Kind::Delay || kind == Kind::Stall;
        log_(fmt::format("fault: {} {} #{}{}", kindName(kind), key, asked + 1,
                         paused ? fmt::format(" {} ms", pause.count()) : std::string()));
    }
    return {kind, pause};
}

bool StackFaultPlan::chatCutFor(std::string_view clientId, std::uint8_t packetType) {
    // With the rate at 0 the packet is not even counted, so the plan gathers no keys for chat.
    if (rates_.chatCut <= 0) {
        return false;
    }
    // Each client has its own count for each packet name, so one client's traffic does not shift
    // the cuts another one meets.
    const std::string key = fmt::format("chatBroker {} {}", clientId, faultChatPacketName(packetType));
    const std::uint64_t asked = countAsking(key);
    if (faultUnit(drawFor(key, asked)) >= rates_.chatCut) {
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        ++chatCuts_;
    }
    if (log_) {
        log_(fmt::format("fault: chatCut {} #{}", key, asked + 1));
    }
    return true;
}

std::size_t StackFaultPlan::chatCutCount() const {
    std::lock_guard lock(mutex_);
    return chatCuts_;
}

// The count for `Kind::None` stays 0, because `faultFor` returns before counting an undisturbed
// request. The kind's value is the index, so a new kind needs room in `counts_`.
std::size_t StackFaultPlan::count(Kind kind) const {
    std::lock_guard lock(mutex_);
    return counts_[static_cast<std::size_t>(kind)];
}

std::string_view StackFaultPlan::kindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "none";
        case Kind::Delay:
            return "delay";
        case Kind::Stall:
            return "stall";
        case Kind::Cut:
            return "cut";
        case Kind::Reset:
            return "reset";
        case Kind::Refuse:
            return "refuse";
    }
    return "none";
}

}  // namespace lumesca::localstack
