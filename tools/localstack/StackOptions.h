#pragma once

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
    bool help = false;

    // Reads the arguments after the program name. Nothing, with `message` set to what to print (the usage
    // for --help, else what is wrong), when the run should stop here; `help` tells which.
    static std::optional<StackOptions> parse(const std::vector<std::string>& arguments, std::string& message,
                                             bool& help);
};

}  // namespace lumesca::localstack
