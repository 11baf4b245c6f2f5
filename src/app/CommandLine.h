#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumesca::app {

// What the executable was asked to do.
struct CommandLine {
    std::optional<std::filesystem::path> home;    // --home: the sandbox; else LUMESCA_HOME's default
    std::optional<std::filesystem::path> config;  // --config: JSON merged over the shipped configuration
    bool printScreen = false;                     // --print-screen
    bool help = false;                            // --help

    // Reads the arguments after the program name. Nothing (and `error` set) for an unknown option or an
    // option without its value.
    static std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::string& error);

    static std::string usage(const std::string& program);
};

}  // namespace lumesca::app
