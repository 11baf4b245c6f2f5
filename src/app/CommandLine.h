#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumesca::app {

// What the executable was asked to do.
struct CommandLine {
    std::optional<std::filesystem::path> home;         // --home: the sandbox; else LUMESCA_HOME's default
    std::optional<std::filesystem::path> config;       // --config: JSON merged over the shipped configuration
    std::optional<std::filesystem::path> script;       // --script: a finger script; "-" for standard input
    std::optional<std::filesystem::path> screenshots;  // --screenshots: the folder for pictures of screens
    std::vector<std::filesystem::path> album;          // --album (repeated): pictures the photo album holds
    std::optional<std::string> microphone;             // --microphone: "speech" or a WAV file it hears
    std::vector<std::string> failOn;                   // --fail-on (repeated): texts that fail the script
    bool strict = false;                               // --strict: the first failed script line ends the run
    bool shotsOnly = false;                            // --shots-only: pictures on "shot NAME" lines only
    bool printScreen = false;                          // --print-screen
    bool help = false;                                 // --help

    static constexpr const char* kStandardInput = "-";
    bool scriptFromStandardInput() const { return script && script->string() == kStandardInput; }

    // Reads the arguments after the program name. Nothing (and `error` set) for an unknown option, an
    // option without its value, or --strict or --fail-on without a script, or --shots-only without
    // --screenshots.
    static std::optional<CommandLine> parse(const std::vector<std::string>& arguments, std::string& error);

    static std::string usage(const std::string& program);
};

}  // namespace lumesca::app
