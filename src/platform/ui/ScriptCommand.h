#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Gestures.h"

namespace ui {

// One line of a finger script, read. A line holds a verb and its argument:
//   tap TEXT | tap #TAG | tap @Class     type TEXT        focus TEXT        swipe left|right|up|down [TEXT]
//   clear TEXT | clear #TAG | clear @Class
//   long-press TEXT SECONDS             alert BUTTON     back              wait SECONDS
//   wait-for TEXT [SECONDS]             expect TEXT      shake             screen
//   shot NAME                           quit
// TEXT runs to the end of the line; written in double quotes it may start with "#" or "@", keep spaces at
// its ends or end in a number. What a screen reader stops on goes by the name it is read out by as well as by
// its text (a picture button without text; "更多本地资讯" for a section's "更多 >"); a swipe up
// or down on a row of a date picker's wheel turns that wheel one row; a swipe left on a table row reveals
// the buttons the row offers (删除), which a tap then presses by their title. Clear empties the input found as a tap
// finds its target (by the text it shows, its placeholder or a label on it), as a person deletes it. Blank
// lines and lines starting with "#" say nothing.
struct ScriptCommand {
    enum class Verb {
        Tap,
        Type,
        Focus,
        Clear,
        Swipe,
        LongPress,
        Alert,
        Back,
        Wait,
        WaitFor,
        Expect,
        Shake,
        Screen,
        Shot,
        Quit
    };
    // What a tap looks for: a text on screen, a view's tag or its class.
    enum class Target { Text, Tag, ClassName };

    // The longest any wait may last, so a script never hangs a run.
    static constexpr double kLongestWait = 600;
    // How long wait-for looks when the line does not say.
    static constexpr double kDefaultWaitFor = 10;

    Verb verb = Verb::Quit;
    Target target = Target::Text;
    std::string text;  // the text, class name or picture name; empty when the verb takes none
    int tag = 0;
    double seconds = 0;
    SwipeDirection direction = SwipeDirection::Left;
};

// The reading of one line: a command, nothing for a line that says nothing, or an error saying what is
// wrong with it.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;

    bool isBlank() const { return !command && error.empty(); }
};

ScriptLine parseScriptLine(std::string_view line);

}  // namespace ui
