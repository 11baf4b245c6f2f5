#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScriptCommand.h"

namespace os {
class Timer;
}

namespace ui {

class Finger;
class View;

// Runs a finger script on the key window, one line at a time with a pause between, the way a person would use
// the screen: lines arrive through addLine() (all at once from a file, or as a terminal gives them) and
// endOfInput() says no more will come. Waits run on the process clock with the loop running (real time
// in the executable, the manual clock in tests), and every wait is bounded.
// A line that is not a command, or a command that finds nothing or that the screen does not answer, is
// reported with its line number and the texts on screen. With `strict` the first such failure ends the
// script with status 1; otherwise it goes on, and ends with status 1 all the same, so a run that went
// wrong never looks like one that went right. Main thread only.
class ScriptedFinger {
  public:
    // What the script needs from the program around it. Every hook may be empty.
    struct Hooks {
        // One line telling what went wrong (no line break at its end).
        std::function<void(const std::string& message)> report;
        // `screen`: show the key window's tree now.
        std::function<void()> printScreen;
        // `shot NAME`: save a picture; the reason it could not, or nothing once it is saved.
        std::function<std::optional<std::string>(const std::string& name)> shot;
        // Runs after every command, so that a screen change is seen before the next one.
        std::function<void()> afterCommand;
        // Once, when the script is over (its end, `quit`, or a strict failure).
        std::function<void(int status)> finished;
    };

    struct Options {
        bool strict = false;
        // How often wait-for looks again, in seconds.
        double pollInterval = 0.1;
        // A finger is never quicker than the screen's own animations: each command after the first waits
        // until nothing on screen moves (a push or a dismissal has ended), looking again this often, and
        // goes on after `longestSettle` seconds whatever still moves.
        double settlePollInterval = 0.02;
        double longestSettle = 10;
        // A person waits for what covers the control she means to press to go (a tip over it for its second):
        // a tap on a covered control looks again every `pollInterval` for up to `longestCover` seconds.
        double longestCover = 3;
        // What else the screen still waits on (replies in flight, pictures on their way): while it holds, the
        // next command waits too, within the same bound. Nothing: only what moves counts.
        std::function<bool()> awaiting;
        // The pictures of a back button: `back` taps the front-most button showing one whose name starts
        // with one of these, and otherwise leaves the top screen the way a back gesture does.
        std::vector<std::string> backImagePrefixes;
        // Texts that must never show (a failure's tip): the line after which a screen shows one fails, as
        // does a wait-for that sees one.
        std::vector<std::string> failingTexts;
    };

    ScriptedFinger(Options options, Hooks hooks);
    ScriptedFinger(const ScriptedFinger&) = delete;
    ScriptedFinger& operator=(const ScriptedFinger&) = delete;
    ~ScriptedFinger();

    void addLine(std::string line);
    void endOfInput();

    bool isFinished() const { return finished_; }
    // 0 while nothing failed.
    int status() const { return failed_ ? 1 : 0; }
    // "script line N: TEXT" of the first line given so far that has not run to its end: the one running,
    // else the next to run. Nothing once every line given has run; blank lines, comments, `quit` and what
    // follows it never run, so they count as run.
    std::optional<std::string> unfinishedLine() const;

  private:
    struct Line {
        int number;
        std::string text;
    };
    // The outcome of one command: done, failed (with the reason), or waiting for the clock.
    struct Outcome {
        enum class Kind { Done, Failed, Waiting } kind = Kind::Done;
        std::string problem;
        bool showTexts = false;  // whether the screen's texts help the reader of the problem
    };

    void schedule();
    // Runs the next step once nothing on screen moves, or the settle's deadline has passed.
    void stepWhenStill(double deadline);
    void step();
    Outcome run(const ScriptCommand& command);
    Outcome tap(const ScriptCommand& command, Finger& finger);
    // What a tap meant by `command` presses: the view named, or the control its caption or label names.
    std::shared_ptr<View> tapTarget(const ScriptCommand& command, const Finger& finger) const;
    Outcome tapUncovered(const ScriptCommand& command, Finger& finger, const std::shared_ptr<View>& view);
    Outcome tapOnceUncovered(const ScriptCommand& command);
    Outcome focus(const ScriptCommand& command, Finger& finger);
    Outcome clear(const ScriptCommand& command, Finger& finger);
    Outcome swipe(const ScriptCommand& command, Finger& finger);
    Outcome longPress(const ScriptCommand& command, Finger& finger);
    Outcome back(Finger& finger);
    Outcome waitFor(const ScriptCommand& command);
    // Waits on the line: every `pollInterval` the finger looks again, and the line ends with what `look` finds
    // once it finds anything, failed when a failing text shows first, or as `late` after `seconds`.
    Outcome lookAgainUntil(double seconds, std::function<std::optional<Outcome>(Finger&)> look, Outcome late);
    // The first of the failing texts the finger's window shows, quoted as a problem; nothing when none shows.
    std::optional<std::string> failingTextShown(const Finger& finger) const;
    // The first shown view with this text (else containing it), front-most first, preferring one a finger
    // can reach; null when nothing shows it.
    std::shared_ptr<View> findText(const Finger& finger, const std::string& text) const;
    std::shared_ptr<View> findTarget(const ScriptCommand& command, const Finger& finger) const;

    // Resumes the script after `seconds` on the clock, `then` running first.
    void resumeAfter(double seconds, std::function<void()> then = {});
    void fail(const Outcome& outcome);
    // The command finished (or failed) after waiting: the script goes on with the next line.
    void resume(const Outcome& outcome);
    void finish(int status);

    Options options_;
    Hooks hooks_;
    std::deque<Line> lines_;
    Line current_{0, {}};  // the line running now
    int lineCount_ = 0;
    bool inputEnded_ = false;
    bool busy_ = false;       // a command is waiting for the clock
    bool scheduled_ = false;  // a step is posted
    bool started_ = false;    // the first command has run: later ones wait to settle
    bool failed_ = false;
    bool finished_ = false;
    std::shared_ptr<os::Timer> timer_;
    // Cleared when this goes away, so a posted step finds nothing to run.
    std::shared_ptr<ScriptedFinger*> self_;
};

}  // namespace ui
