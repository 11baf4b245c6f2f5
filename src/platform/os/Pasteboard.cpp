/*
 * Holds the process's one copied item in two optional slots under a shared mutex. Each setter
 * fills its slot and empties the other within one lock, so a reader on another thread never finds
 * both filled.
 */
#include "platform/os/Pasteboard.h"

namespace os {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

std::optional<std::string> Pasteboard::string() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void Pasteboard::setString(std::string text) {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    image_.reset();
}

std::optional<std::string> Pasteboard::image() const {
    std::lock_guard lock(mutex_);
    return image_;
}

void Pasteboard::setImage(std::string encodedBytes) {
    std::lock_guard lock(mutex_);
    image_ = std::move(encodedBytes);
    text_.reset();
}

void Pasteboard::clear() {
    std::lock_guard lock(mutex_);
    text_.reset();
    image_.reset();
}

}  // namespace os
