#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halyard {

// One MQTT publish on its way from the kit's facade to the session: the topic and the packed frame.
struct OstraRequest {
    std::uint16_t seqid = 0;  // copied into the session's pending request; the kit leaves it 0
    std::string topic;
    std::vector<std::uint8_t> data;
    std::vector<std::string> uploadList;  // carried along, never read
};

}  // namespace halyard
