#pragma once

#include <string_view>

namespace av {

// What an audio operation reports instead of raising: Ok, or why it did not happen. The numbers are stable,
// so callers may log them as integers.
enum class AudioStatus : int {
    Ok = 0,
    InvalidSettings = 1,      // a format, buffer size or buffer count that cannot work
    PermissionDenied = 2,     // the person has not allowed the microphone
    FileNotFound = 3,         // a capture source's file is missing or unreadable
    FormatNotSupported = 4,   // a source or file whose sample format the queue cannot take
    DeviceFailure = 5,        // the device failed, at start or while running (fault injection)
    BufferEmpty = 6,          // a playback buffer enqueued with no bytes
    BufferTooLarge = 7,       // a byte size beyond the buffer's capacity
    BufferInUse = 8,          // a playback buffer enqueued while it is still queued
    UnknownBuffer = 9,        // a buffer that another queue allocated
    SessionInterrupted = 10,  // the session cannot become active during an interruption
};

constexpr int code(AudioStatus status) {
    return static_cast<int>(status);
}

std::string_view describe(AudioStatus status);

}  // namespace av
