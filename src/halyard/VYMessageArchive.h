#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halyard/VYMessage.h"

namespace halyard {

// The stored form of a message: its keyed archive (os::KeyedArchiver).
class VYMessageArchive {
  public:
    VYMessageArchive() = delete;

    static std::optional<std::vector<std::uint8_t>> archive(const VYMessage& message);
    // The message of a stored blob, or nothing when the blob is not a sound archive of a message class.
    // Draws no id: the message keeps the archived one.
    static VYMessagePtr unarchive(std::span<const std::uint8_t> blob);
};

}  // namespace halyard
