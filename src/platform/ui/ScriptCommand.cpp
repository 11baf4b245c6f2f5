/*
 * Turns one line of a script into a ScriptCommand, an error message or nothing. The first word is
 * looked up in a table that gives the verb and the kind of argument it takes. That kind steers the
 * rest of parseScriptLine: it returns early for verbs with no argument or just seconds, takes a
 * direction off the front for swipe, then reads a text, its seconds and, for targets, a # or @
 * mark. Quoting decides how much is taken literally, so the quoted flag is carried through to the
 * last step. Nothing is remembered from one line to the next.
 */
#include "platform/ui/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "platform/os/TextTrim.h"

namespace ui {
namespace {

using Verb = ScriptCommand::Verb;

// What each verb takes after it.
enum class ScriptArgument { None, Text, Target, TextAndOptionalSeconds, TextAndSeconds, Seconds, Direction };

struct ScriptVerbRule {
    Verb verb;
    ScriptArgument argument;
};

// Built on the first call and shared after that. std::less<> lets find take the string_view word
// without building a std::string for it.
const std::map<std::string, ScriptVerbRule, std::less<>>& scriptVerbRules() {
    static const std::map<std::string, ScriptVerbRule, std::less<>> rules{
        {"tap", {Verb::Tap, ScriptArgument::Target}},
        {"type", {Verb::Type, ScriptArgument::Text}},
        {"focus", {Verb::Focus, ScriptArgument::Text}},
        {"clear", {Verb::Clear, ScriptArgument::Target}},
        {"swipe", {Verb::Swipe, ScriptArgument::Direction}},
        {"long-press", {Verb::LongPress, ScriptArgument::TextAndSeconds}},
        {"alert", {Verb::Alert, ScriptArgument::Text}},
        {"back", {Verb::Back, ScriptArgument::None}},
        {"wait", {Verb::Wait, ScriptArgument::Seconds}},
        {"wait-for", {Verb::WaitFor, ScriptArgument::TextAndOptionalSeconds}},
        {"expect", {Verb::Expect, ScriptArgument::Text}},
        {"shake", {Verb::Shake, ScriptArgument::None}},
        {"screen", {Verb::Screen, ScriptArgument::None}},
        {"shot", {Verb::Shot, ScriptArgument::Text}},
        {"quit", {Verb::Quit, ScriptArgument::None}},
    };
    return rules;
}

// Tells a number from a word at the end of a text. A number too large for a double, such as 1e999,
// still counts as one, so that it is refused as seconds later.
bool scriptLooksLikeNumber(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && at == end && (error == std::errc() || error == std::errc::result_out_of_range);
}

std::optional<double> scriptSeconds(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan"; nan compares false with both bounds, so it takes
    // isfinite to refuse it. Trailing characters, as in "5s", leave at short of end.
    if (error != std::errc() || at != end || !std::isfinite(value) || value < 0 ||
        value > ScriptCommand::kLongestWait) {
        return std::nullopt;
    }
    return value;
}

// The text at the start of `rest`: a quoted text up to its closing quote, or everything. `quoted` tells
// which; `after` is what follows a quoted text. False for a quote that is never closed.
bool scriptLeadingText(std::string_view rest, std::string& text, bool& quoted, std::string_view& after) {
    quoted = rest.starts_with('"');
    if (!quoted) {
        text = std::string(rest);
        after = {};
        return true;
    }
    // There is no escape: the second quote ends the text, so a quoted text cannot hold a quote
    // itself. For "ab" 5 the closing quote is at index 3, the text is the 2 characters from index
    // 1, and after becomes 5.
    const auto close = rest.find('"', 1);
    if (close == std::string_view::npos) {
        return false;
    }
    text = std::string(rest.substr(1, close - 1));
    after = os::trimWhitespace(rest.substr(close + 1));
    return true;
}

ScriptLine scriptError(std::string message) {
    return {std::nullopt, std::move(message)};
}

}  // namespace

ScriptLine parseScriptLine(std::string_view line) {
    line = os::trimWhitespace(line);
    if (line.empty() || line.starts_with('#')) {
        return {};
    }
    const auto space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view() : os::trimWhitespace(line.substr(space));
    const auto rule = scriptVerbRules().find(word);
    if (rule == scriptVerbRules().end()) {
        return scriptError(fmt::format("\"{}\" is not a command", word));
    }
    ScriptCommand command;
    command.verb = rule->second.verb;
    const ScriptArgument argument = rule->second.argument;

    if (argument == ScriptArgument::None) {
        if (!rest.empty()) {
            return scriptError(fmt::format("{} takes nothing after it", word));
        }
        return {command, {}};
    }
    if (argument == ScriptArgument::Seconds) {
        const auto seconds = scriptSeconds(rest);
        if (!seconds) {
            return scriptError(fmt::format("{} needs a number of seconds from 0 to {:g}", word,
                                           ScriptCommand::kLongestWait));
        }
        command.seconds = *seconds;
        return {command, {}};
    }

    std::string_view textPart = rest;
    if (argument == ScriptArgument::Direction) {
        static const std::map<std::string, SwipeDirection, std::less<>> directions{
            {"left", SwipeDirection::Left},
            {"right", SwipeDirection::Right},
            {"up", SwipeDirection::Up},
            {"down", SwipeDirection::Down}};
        const auto gap = rest.find_first_of(" \t");
        const auto direction = directions.find(rest.substr(0, gap));
        if (direction == directions.end()) {
            return scriptError("swipe needs a direction: left, right, up or down");
        }
        command.direction = direction->second;
        textPart = gap == std::string_view::npos ? std::string_view() : os::trimWhitespace(rest.substr(gap));
        // A swipe without a text is complete here and keeps its text empty. Verbs that go on from
        // here are refused an empty text below, and so is a swipe with "" after its direction.
        if (textPart.empty()) {
            return {command, {}};
        }
    }

    bool quoted = false;
    std::string_view after;
    if (!scriptLeadingText(textPart, command.text, quoted, after)) {
        return scriptError("a quoted text needs its closing quote");
    }
    const bool takesSeconds =
        argument == ScriptArgument::TextAndSeconds || argument == ScriptArgument::TextAndOptionalSeconds;
    std::string_view secondsText = after;
    if (takesSeconds && !quoted) {
        // Unquoted, the last word is the number of seconds when it reads as a number (one out of range is
        // refused, not taken as part of the text).
        const auto gap = textPart.find_last_of(" \t");
        const auto last = gap == std::string_view::npos ? std::string_view() : textPart.substr(gap + 1);
        // "wait-for Loading 5" gives the text Loading and 5 seconds; "wait-for 5" has no gap, so 5
        // stays the text and the default time applies. A long press must have seconds, so its last
        // word is taken even when it is no number, and "long-press Hold me" then fails on "me".
        if (!last.empty() && (scriptLooksLikeNumber(last) || argument == ScriptArgument::TextAndSeconds)) {
            command.text = std::string(os::trimWhitespace(textPart.substr(0, gap)));
            secondsText = last;
        }
    }
    if (command.text.empty()) {
        return scriptError(fmt::format("{} needs a text", word));
    }
    if (takesSeconds) {
        // Only wait-for may leave the seconds out. For a long press an empty secondsText goes on
        // to scriptSeconds, which finds no number in it and so leads to the error.
        if (secondsText.empty() && argument == ScriptArgument::TextAndOptionalSeconds) {
            command.seconds = ScriptCommand::kDefaultWaitFor;
        } else if (const auto seconds = scriptSeconds(secondsText)) {
            command.seconds = *seconds;
        } else {
            return scriptError(fmt::format("{} needs a number of seconds from 0 to {:g} after its text", word,
                                           ScriptCommand::kLongestWait));
        }
    } else if (!after.empty()) {
        return scriptError(fmt::format("{} takes one text; \"{}\" follows it", word, after));
    }
    // In quotes a leading # or @ is plain text: tap "#5" looks for those two characters on screen.
    if (argument == ScriptArgument::Target && !quoted) {
        if (command.text.starts_with('#')) {
            // "#12" gives tag 12, while "#12a" stops short of the end and a number beyond int sets
            // an error, so both are refused. The text keeps its # here, unlike a class name, which
            // loses its @.
            const std::string_view digits = std::string_view(command.text).substr(1);
            const auto [at, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), command.tag);
            if (digits.empty() || error != std::errc() || at != digits.data() + digits.size()) {
                return scriptError(
                    fmt::format("\"{}\" is not a tag: # is followed by a whole number", command.text));
            }
            command.target = ScriptCommand::Target::Tag;
        } else if (command.text.starts_with('@')) {
            command.text.erase(0, 1);
            if (command.text.empty()) {
                return scriptError("@ is followed by a class name");
            }
            command.target = ScriptCommand::Target::ClassName;
        }
    }
    return {command, {}};
}

}  // namespace ui
