#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScriptedFinger.h"

namespace lumesca::app {

class ScriptInputReader;

// The finger script of one run of the executable: lines read from a file before launch, or taken from
// standard input as they come (a terminal, a pipe). Main thread only.
class ScriptedRun {
  public:
    // The pictures of a screen's back button: `back` taps it, as a person would.
    static const std::vector<std::string>& backButtonImages();

    // The lines of a script file, each checked before the app starts, so a mistyped line never leaves a
    // run half done. Nothing (and `error` set, naming the line) for a file that cannot be read or a line
    // that is not a command.
    static std::optional<std::vector<std::string>> readFile(const std::filesystem::path& file,
                                                            std::string& error);

    // Starts running `lines`, or standard input's lines when there are none, on the main loop; a line after
    // which the screen shows one of `failingTexts` fails.
    ScriptedRun(bool strict, std::vector<std::string> failingTexts,
                std::optional<std::vector<std::string>> lines, ui::ScriptedFinger::Hooks hooks);
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;
    ~ScriptedRun();

    const ui::ScriptedFinger& finger() const { return finger_; }

  private:
    ui::ScriptedFinger finger_;
    std::shared_ptr<ui::ScriptedFinger*> self_ = std::make_shared<ui::ScriptedFinger*>(&finger_);
    std::unique_ptr<ScriptInputReader> input_;
};

}  // namespace lumesca::app
