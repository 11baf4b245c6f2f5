#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumesca::localstack {

// What lumesca-localstack was asked to do.
struct StackOptions {
    std::filesystem::path data;  // --data: the folder of the school's file, the configuration and the CA
    bool reset = false;          // --reset: seed the school afresh
    int gatewayPort = 0;         // --port: the gateway's port; 0 lets the system pick
    std::optional<std::uint64_t> faultSeed;  // --faults: misbehave, replayably, from this seed
    std::filesystem::path faultRates;        // --fault-rates: how often, instead of the standard mix
    bool help = false;

    // Reads the arguments after the program name. Nothing, with `message` set to what to print (the usage
    // for --help, else what is wrong), when the run should stop here; `help` tells which.
    static std::optional<StackOptions> parse(const std::vector<std::string>& arguments, std::string& message,
                                             bool& help);
};

}  // namespace lumesca::localstack
