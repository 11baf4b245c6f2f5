/*
 * Turns a status into short fixed text; the views point at string literals, so they stay valid for
 * the whole run.
 */
#include "platform/av/AudioStatus.h"

namespace av {

std::string_view describe(AudioStatus status) {
    switch (status) {
        case AudioStatus::Ok: return "ok";
        case AudioStatus::InvalidSettings: return "invalid settings";
        case AudioStatus::PermissionDenied: return "microphone permission denied";
        case AudioStatus::FileNotFound: return "file not found";
        case AudioStatus::FormatNotSupported: return "format not supported";
        case AudioStatus::DeviceFailure: return "device failure";
        case AudioStatus::BufferEmpty: return "buffer empty";
        case AudioStatus::BufferTooLarge: return "buffer too large";
        case AudioStatus::BufferInUse: return "buffer in use";
        case AudioStatus::UnknownBuffer: return "unknown buffer";
        case AudioStatus::SessionInterrupted: return "session interrupted";
    }
    // Reached only by a number outside the enumerators, such as a cast integer.
    return "unknown status";
}

}  // namespace av
