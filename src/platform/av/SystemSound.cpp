/*
 * Keeps a table of sound files by identifier and a log of what was played, both under one mutex.
 */
#include "platform/av/SystemSound.h"

#include <system_error>

namespace av {

SystemSound& SystemSound::shared() {
    static SystemSound sound;
    return sound;
}

std::optional<SystemSound::SoundId> SystemSound::create(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code form reports a failed lookup as false instead of throwing; a directory is
    // refused too.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    const SoundId id = nextId_++;
    sounds_[id] = file;
    return id;
}

void SystemSound::play(SoundId id) {
    std::lock_guard lock(mutex_);
    // Logged without a look at sounds_, so kVibrate and disposed identifiers are recorded as well.
    played_.push_back(id);
}

void SystemSound::dispose(SoundId id) {
    std::lock_guard lock(mutex_);
    sounds_.erase(id);
}

std::vector<SystemSound::SoundId> SystemSound::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::optional<std::filesystem::path> SystemSound::fileOf(SoundId id) const {
    std::lock_guard lock(mutex_);
    const auto found = sounds_.find(id);
    return found == sounds_.end() ? std::nullopt : std::optional(found->second);
}

void SystemSound::reset() {
    std::lock_guard lock(mutex_);
    sounds_.clear();
    played_.clear();
    // Numbering starts just above kVibrate again, so identifiers from before a reset may come to
    // name other files.
    nextId_ = 4096;
}

}  // namespace av
