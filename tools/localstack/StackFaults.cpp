#include "StackFaults.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

#include "platform/os/Files.h"

namespace lumesca::localstack {
namespace {

// splitmix64: spreads every bit of its input over the whole word, so neighbouring counts draw unrelated
// values.
std::uint64_t faultMix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// FNV-1a: the same number for the same text on every machine, unlike std::hash.
std::uint64_t faultTextHash(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    return hash;
}

// A draw in [0, 1).
double faultUnit(std::uint64_t value) {
    constexpr double kTwoToTheMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(value >> 11) * kTwoToTheMinus53;
}

// What the request asks for: a routed command is named by its `commandtype`, which travels as a form field or
// as a part of a multipart upload.
std::string faultRequestKey(std::string_view server, const test::LoopbackRequest& request) {
    std::string command = request.field("commandtype").value_or("");
    if (const auto* part = request.part("commandtype"); command.empty() && part != nullptr) {
        command = part->content;
    }
    return fmt::format("{} {} {} {}", server, request.method, request.path, command);
}

constexpr std::pair<const char*, double StackFaultRates::*> kFaultRateNames[] = {
    {"delay", &StackFaultRates::delay},   {"stall", &StackFaultRates::stall},
    {"cut", &StackFaultRates::cut},       {"reset", &StackFaultRates::reset},
    {"refuse", &StackFaultRates::refuse}, {"chatCut", &StackFaultRates::chatCut},
};

}  // namespace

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
    StackFaultRates rates;
    for (const auto& [name, value] : json.items()) {
        const auto* known = std::ranges::find(kFaultRateNames, name,
                                              &std::pair<const char*, double StackFaultRates::*>::first);
        if (known == std::end(kFaultRateNames)) {
            error = fmt::format("{}: no fault is called \"{}\"", file.string(), name);
            return std::nullopt;
        }
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1) {
            error = fmt::format("{}: the rate of \"{}\" is not a number from 0 to 1", file.string(), name);
            return std::nullopt;
        }
        rates.*(known->second) = value.get<double>();
    }
    if (rates.delay + rates.stall + rates.cut + rates.reset + rates.refuse > 1) {
        error = file.string() + ": the rates of the HTTP faults add up to more than 1";
        return std::nullopt;
    }
    return rates;
}

StackFaultPlan::StackFaultPlan(std::uint64_t seed, StackFaultRates rates, StackLog log)
    : seed_(seed), rates_(rates), log_(std::move(log)) {}

test::LoopbackFault StackFaultPlan::faultFor(std::string_view server, const test::LoopbackRequest& request) {
    const std::string key = faultRequestKey(server, request);
    std::uint64_t asked = 0;
    {
        std::lock_guard lock(mutex_);
        auto found = asked_.find(key);
        if (found == asked_.end()) {
            found = asked_.emplace(key, 0).first;
        }
        asked = found->second++;
    }
    const std::uint64_t draw = faultMix(seed_ ^ faultMix(faultTextHash(key) ^ faultMix(asked)));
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
    const auto longest = kind == Kind::Stall ? kLongestStall : kLongestDelay;
    const std::chrono::milliseconds pause{1 + faultMix(draw) % static_cast<std::uint64_t>(longest.count())};
    {
        std::lock_guard lock(mutex_);
        ++counts_[static_cast<std::size_t>(kind)];
    }
    if (log_) {
        log_(fmt::format("fault: {} {} #{}", kindName(kind), key, asked + 1));
    }
    return {kind, pause};
}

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
