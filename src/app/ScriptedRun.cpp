/*
 * Feeds a scripted finger with lines, either all at once from a list or one by one from standard
 * input through a reader thread whose callbacks run on the main loop. Those callbacks reach the
 * finger through a weak pointer to a shared slot, because a task can still be queued when the run
 * is destroyed. Reading a script file parses each line only to check it and hands back the raw
 * text.
 */
#include "ScriptedRun.h"

#include <unistd.h>

#include <fmt/format.h>

#include "ScriptInputReader.h"
#include "platform/net/NetworkActivity.h"
#include "platform/os/Files.h"
#include "platform/ui/ScriptCommand.h"

namespace lumesca::app {

const std::vector<std::string>& ScriptedRun::backButtonImages() {
    static const std::vector<std::string> images{"news_back"};
    return images;
}

std::optional<std::vector<std::string>> ScriptedRun::readFile(const std::filesystem::path& file,
                                                              std::string& error) {
    const auto text = os::readFile(file);
    if (!text) {
        error = fmt::format("cannot read the script {}", file.string());
        return std::nullopt;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For a text of "a", a line break, "b" and a line break, `start` goes 0, 2, 4 and the loop
    // ends: a closing line break adds no empty line, while an empty line in the middle is kept.
    while (start < text->size()) {
        const auto end = text->find('\n', start);
        lines.push_back(text->substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text->size() : end + 1;
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (const auto line = ui::parseScriptLine(lines[index]); !line.error.empty()) {
            error = fmt::format("script line {}: {}: {}", index + 1, lines[index], line.error);
            return std::nullopt;
        }
    }
    return lines;
}

ScriptedRun::ScriptedRun(bool strict, std::vector<std::string> failingTexts,
                         std::optional<std::vector<std::string>> lines, ui::ScriptedFinger::Hooks hooks)
    : finger_({.strict = strict,
               .awaiting = [] { return net::NetworkActivity::shared().isActive(); },
               .backImagePrefixes = backButtonImages(),
               .failingTexts = std::move(failingTexts)},
              std::move(hooks)) {
    // An empty list still counts as given and ends the input at once; only an absent one turns to
    // standard input.
    if (lines) {
        for (auto& line : *lines) {
            finger_.addLine(std::move(line));
        }
        finger_.endOfInput();
        return;
    }
    // Lines already on their way to the main loop find nothing once this run is gone.
    const std::weak_ptr<ui::ScriptedFinger*> weak = self_;
    input_ = std::make_unique<ScriptInputReader>(
        STDIN_FILENO,
        [weak](std::string line) {
            if (const auto finger = weak.lock(); finger && *finger) {
                (*finger)->addLine(std::move(line));
            }
        },
        [weak] {
            if (const auto finger = weak.lock(); finger && *finger) {
                (*finger)->endOfInput();
            }
        });
}

ScriptedRun::~ScriptedRun() {
    // Joins the reader's thread first, so that nothing more is posted; the slot is then emptied
    // for a callback that may still be holding it.
    input_.reset();
    *self_ = nullptr;
}

}  // namespace lumesca::app
