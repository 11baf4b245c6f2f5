/*
 * Turns the program's arguments into a StackOptions with CLI11. The flag and the port are bound
 * straight to the result, while the folder, the seed and the rates land in locals first, since
 * each needs a further step once parsing has succeeded. A run that should stop comes back as
 * nothing, with the text to print in `message`.
 */
#include "StackOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "platform/os/Sandbox.h"

namespace lumesca::localstack {

std::optional<StackOptions> StackOptions::parse(const std::vector<std::string>& arguments,
                                                std::string& message, bool& help) {
    // Cleared first, so a caller's earlier value cannot pass for a help request; `message` is left
    // alone when parsing succeeds.
    help = false;
    StackOptions options;
    std::string data;
    CLI::App app(
        "Runs every server the lumesca client talks to on 127.0.0.1, serving one seeded school. A local "
        "stand-in for trying and testing the client, not a server to deploy.",
        "lumesca-localstack");
    app.add_option("--data", data,
                   "folder of the school's SQLite file, the client configuration and the CA (default: "
                   "localstack under the sandbox home)");
    app.add_flag("--reset", options.reset, "seed the school afresh, dropping what earlier runs stored");
    // The range applies only to a port that is given: typing 0 is refused, while leaving the
    // option out keeps the field's 0.
    app.add_option("--port", options.gatewayPort, "the gateway's port (default: one the system picks)")
        ->check(CLI::Range(1, 65535));
    // Zero is a valid seed, so the value alone cannot tell whether --faults was given; the
    // option's count decides that below.
    std::uint64_t seed = 0;
    auto* faults =
        app.add_option("--faults", seed,
                       "misbehave from this seed: delay, stall, cut and reset replies, refuse requests "
                       "and cut the chat link, the same way again for the same seed and requests");
    std::string rates;
    app.add_option("--fault-rates", rates,
                   "JSON file of the share of requests meeting each fault: {\"delay\", \"stall\", \"cut\", "
                   "\"reset\", \"refuse\", \"chatCut\"}, and the longest pause of a delay and a stall in "
                   "seconds: \"longestDelay\", \"longestStall\" (default: a mix a retrying client gets through, "
                   "pauses of at most 0.2 s and 0.8 s)")
        ->needs(faults)
        ->check(CLI::ExistingFile);
    // CLI11 wants the arguments last to first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // This handler must stay ahead of the next one: CallForHelp derives from ParseError, so
        // the general handler would take it and print an error in place of the usage.
        help = true;
        message = app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return std::nullopt;
    }
    if (faults->count() > 0) {
        options.faultSeed = seed;
    }
    // Left empty when the option is absent, which is how the standard mix is chosen.
    if (!rates.empty()) {
        options.faultRates = std::filesystem::absolute(rates);
    }
    // Absolute, so the printed paths hold from any working folder.
    options.data = std::filesystem::absolute(data.empty() ? os::Sandbox::home() / "localstack"
                                                          : std::filesystem::path(data));
    return options;
}

}  // namespace lumesca::localstack
