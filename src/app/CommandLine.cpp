/*
 * Turns the program's arguments into a CommandLine and holds the help text. parse() registers the
 * options with CLI11, which fills local variables; the values are then checked and moved into the
 * result, and last come the rules about which options need each other. The first problem found
 * ends parsing with a message in `error` and no result. The parser's own help is switched off, so
 * a new option has to be added both in parse() and in usage().
 */
#include "CommandLine.h"

#include <algorithm>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/ui/ScriptCommand.h"

namespace lumesca::app {
namespace {

// The option a "missing value" complaint of the parser is about: the text before its first colon.
std::string commandLineOptionOf(const CLI::ParseError& error) {
    // A message that starts "--home: " gives "--home". Without a colon find() returns npos, and
    // substr() then keeps the whole message.
    const std::string what = error.what();
    return what.substr(0, what.find(':'));
}

}  // namespace

// `error` is written only when nothing is returned. A request for help gets no shortcut: `--help
// --strict` without a script is still refused.
std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine line;
    CLI::App parser;
    // The help text is ours (usage()), and anything not understood is reported in our words below.
    parser.set_help_flag();
    // Without this the parser would throw on an unknown argument, and the catch below would word
    // it as a missing value. Extras are collected instead and looked at after parsing.
    parser.allow_extras();
    // Flags are bound straight to the result's fields, which keep their false defaults when the
    // flag is not given.
    parser.add_flag("-h,--help", line.help);
    parser.add_flag("--print-screen", line.printScreen);
    parser.add_flag("--strict", line.strict);
    parser.add_flag("--shots-only", line.shotsOnly);
    std::string home;
    std::string config;
    std::string script;
    std::string screenshots;
    std::vector<std::string> album;
    std::string microphone;
    auto* albumOption = parser.add_option("--album", album);
    auto* microphoneOption = parser.add_option("--microphone", microphone);
    std::vector<std::string> failOn;
    auto* failOnOption = parser.add_option("--fail-on", failOn);
    // One row for each option that takes a single path: the parser's option, the local string it
    // fills and the field it ends up in. The strings stand between because a field must stay empty
    // when its option is absent. The rows point at locals of this call, so the table must not
    // outlive it.
    const struct {
        CLI::Option* option;
        std::string* value;
        std::optional<std::filesystem::path>* target;
    } paths[] = {
        {parser.add_option("--home", home), &home, &line.home},
        {parser.add_option("--config", config), &config, &line.config},
        {parser.add_option("--script", script), &script, &line.script},
        {parser.add_option("--screenshots", screenshots), &screenshots, &line.screenshots},
    };
    // The parser takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        // The strings and vectors registered above are filled during this call; reading them
        // earlier would find them empty.
        parser.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        error = fmt::format("\"{}\" needs a path", commandLineOptionOf(failure));
        return std::nullopt;
    }
    // No positional arguments are registered, so a stray word lands here too: `photo.png` on its
    // own is reported as an unknown option. Only the first extra is named.
    if (const auto extras = parser.remaining(); !extras.empty()) {
        error = fmt::format("unknown option \"{}\"", extras.front());
        return std::nullopt;
    }
    for (const auto& path : paths) {
        // The count tells an option left out from one given an empty value. Left out, the field
        // stays empty and the default applies; `--home ""` has a count of 1 and is refused below.
        if (path.option->count() == 0) {
            continue;
        }
        if (path.value->empty()) {
            error = fmt::format("\"{}\" needs a path", path.option->get_name());
            return std::nullopt;
        }
        *path.target = *path.value;
    }
    // A repeatable option needs no count: when it is absent the vector is empty and the loop does
    // nothing. One empty entry refuses the whole command line.
    for (const auto& picture : album) {
        if (picture.empty()) {
            error = fmt::format("\"{}\" needs a path", albumOption->get_name());
            return std::nullopt;
        }
        line.album.emplace_back(picture);
    }
    if (microphoneOption->count() > 0) {
        if (microphone.empty()) {
            error = fmt::format("\"{}\" needs \"speech\" or a path", microphoneOption->get_name());
            return std::nullopt;
        }
        // Kept as text, not as a path, because it may be the word "speech"; chooseMicrophone()
        // tells the two apart.
        line.microphone = microphone;
    }
    for (auto& text : failOn) {
        if (text.empty()) {
            error = fmt::format("\"{}\" needs a text", failOnOption->get_name());
            return std::nullopt;
        }
        line.failOn.push_back(std::move(text));
    }
    // This has to come after the loops above, since it reads line.script and line.failOn, which
    // they fill. `--fail-on TEXT` alone gives `"--fail-on" goes with "--script"`; when both
    // options lack a script, --strict is the one named.
    for (const auto& [given, name] :
         {std::pair{line.strict, "--strict"}, std::pair{!line.failOn.empty(), "--fail-on"}}) {
        if (given && !line.script) {
            error = fmt::format("\"{}\" goes with \"--script\"", name);
            return std::nullopt;
        }
    }
    if (line.shotsOnly && !line.screenshots) {
        error = "\"--shots-only\" goes with \"--screenshots\"";
        return std::nullopt;
    }
    return line;
}

// The arguments must keep the order of the placeholders: the program name goes into the first, the
// longest wait and the default wait into the two {:g} at the end, which print 30.0 as 30. Braces
// meant for the reader are doubled, so the JSON example comes out with single ones.
std::string CommandLine::usage(const std::string& program) {
    return fmt::format(
        "Usage: {} [--home DIR] [--config FILE] [--print-screen] [--script FILE|- [--strict] [--fail-on "
        "TEXT]...]\n"
        "       [--screenshots DIR [--shots-only]] [--album FILE]... [--microphone speech|FILE] [--help]\n"
        "\n"
        "Starts the Lumesca client headless: it launches as the phone app does and runs until it receives\n"
        "SIGINT or SIGTERM, which end it through the app's termination path, or until its script ends.\n"
        "\n"
        "  --home DIR         the sandbox (Documents, Library, tmp); default $LUMESCA_HOME, else\n"
        "                     $XDG_DATA_HOME/lumesca, else ~/.local/share/lumesca\n"
        "  --config FILE      a JSON file merged over resources/LumescaConfig.json (server hosts, keys),\n"
        "                     for example {{\"servers\": {{\"terminalGateway\": \"127.0.0.1:18080\"}}}}\n"
        "  --print-screen     print the top screen, the status bar and the key window's view tree on\n"
        "                     standard output whenever the top screen changes (when no terminal is\n"
        "                     attached, the app's own output goes to Documents/Log, so standard output\n"
        "                     carries only these trees)\n"
        "  --script FILE      drive the screen with a finger script, one command a line; \"-\" reads the\n"
        "                     commands from standard input as they come. The run ends with the script:\n"
        "                     status 0 when every line did what it says, 1 otherwise (also when SIGINT or\n"
        "                     SIGTERM ends it before every line given has run, naming the line)\n"
        "  --strict           end the run at the first script line that fails\n"
        "  --fail-on TEXT     a script line after which the screen shows TEXT fails (repeat it for more),\n"
        "                     for example --fail-on 请求失败\n"
        "  --screenshots DIR  save a PNG of the key window into DIR whenever the top screen changes and on\n"
        "                     \"shot NAME\", numbered in order (001-LoginNewController.png), each with what "
        "it\n"
        "                     shows as JSON beside it (001-LoginNewController.json: views, frames, texts,\n"
        "                     colours, pictures), from which tests judge how the screen looks\n"
        "  --shots-only       with --screenshots, save pictures on \"shot NAME\" only, not when the top\n"
        "                     screen changes (a check that judges only its named screens draws no more)\n"
        "  --album FILE       a JPEG or PNG picture the phone's photo album holds (repeat it for more),\n"
        "                     for the album a script picks photos from\n"
        "  --microphone speech|FILE\n"
        "                     what the microphone hears: \"speech\", a generated voice, or a 16-bit PCM\n"
        "                     WAV file at the recording's rate; silence without it\n"
        "  --help             show this text\n"
        "\n"
        "Script commands (TEXT is a text on screen; quote it as \"TEXT\" to keep its spaces):\n"
        "  tap TEXT | tap #TAG | tap @Class    type TEXT (into the focused input)    focus TEXT\n"
        "  swipe left|right|up|down [TEXT]     long-press TEXT SECONDS               alert BUTTON\n"
        "  back                                wait SECONDS                          wait-for TEXT "
        "[SECONDS]\n"
        "  expect TEXT                         shake                                 screen\n"
        "  shot NAME                           quit\n"
        "A line that fails names its number and the texts on screen, on standard error. Every wait ends\n"
        "within {:g} seconds; wait-for waits {:g} seconds unless told.\n",
        program, ui::ScriptCommand::kLongestWait, ui::ScriptCommand::kDefaultWaitFor);
}

}  // namespace lumesca::app
