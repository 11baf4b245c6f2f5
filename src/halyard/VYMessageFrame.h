#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "halyard/VYMessage.h"

namespace halyard {

// The payload every client of the chat service exchanges: one classic MessagePack array of the version,
// the six common elements and, for voice, picture and file, the kind's own array; then the message's id,
// which readers of the layout alone leave unread.
class VYMessageFrame {
  public:
    VYMessageFrame() = delete;

    static constexpr std::int32_t kWrittenVersion = 1;
    // Frames up to this version are read; later versions may change the layout and are dropped.
    static constexpr std::int32_t kHighestReadVersion = 2;

    // The message's frame; nothing when a value it needs is missing (see VYMessage::pickerToMutableArray).
    static std::optional<std::vector<std::uint8_t>> write(const VYMessage& message);
    // A new received message (its own new id, the sender's in sentID when the frame has one, status 1,
    // incoming) from a payload; nothing, with a log line,
    // when the payload is no frame this client reads. Voice files and thumbnails are stored as it reads.
    static VYMessagePtr read(std::span<const std::uint8_t> payload);
    // A message read that is not kept (a copy of one already known): the files its reading stored go, so
    // that nothing of it stays on disk. A message made on this device is left alone.
    static void discardFiles(const VYMessage& received);
};

}  // namespace halyard
