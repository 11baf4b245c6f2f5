#include "CommandLine.h"

#include <fmt/format.h>

namespace lumesca::app {
namespace {

// "--name value" or "--name=value"; advances `index` past what it used. Nothing when `argument` is not
// this option; an empty text when the value is missing.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::size_t& index,
                                       std::string_view name, bool& missing) {
    const std::string& argument = arguments[index];
    if (argument == name) {
        if (index + 1 >= arguments.size()) {
            missing = true;
            return std::string();
        }
        return arguments[++index];
    }
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=') {
        const std::string value = argument.substr(name.size() + 1);
        missing = value.empty();
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        bool missing = false;
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--print-screen") {
            line.printScreen = true;
        } else if (const auto home = optionValue(arguments, index, "--home", missing)) {
            line.home = *home;
        } else if (const auto config = optionValue(arguments, index, "--config", missing)) {
            line.config = *config;
        } else {
            error = fmt::format("unknown option \"{}\"", argument);
            return std::nullopt;
        }
        if (missing) {
            error = fmt::format("\"{}\" needs a path", argument);
            return std::nullopt;
        }
    }
    return line;
}

std::string CommandLine::usage(const std::string& program) {
    return fmt::format(
        "Usage: {} [--home DIR] [--config FILE] [--print-screen] [--help]\n"
        "\n"
        "Starts the Lumesca client headless: it launches as the phone app does and runs until it receives\n"
        "SIGINT or SIGTERM, which end it through the app's termination path.\n"
        "\n"
        "  --home DIR       the sandbox (Documents, Library, tmp); default $LUMESCA_HOME, else\n"
        "                   $XDG_DATA_HOME/lumesca, else ~/.local/share/lumesca\n"
        "  --config FILE    a JSON file merged over resources/LumescaConfig.json (server hosts, keys),\n"
        "                   for example {{\"servers\": {{\"terminalGateway\": \"127.0.0.1:18080\"}}}}\n"
        "  --print-screen   print the key window's view tree on standard output whenever the top screen\n"
        "                   changes (when no terminal is attached, the app's own output goes to\n"
        "                   Documents/Log, so standard output carries only these trees)\n"
        "  --help           show this text\n",
        program);
}

}  // namespace lumesca::app
