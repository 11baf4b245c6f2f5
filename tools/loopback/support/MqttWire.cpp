/*
 * Builds MQTT packets from the inside out: a body grows from big-endian integers and
 * length-prefixed strings, then mqttPacket puts the command byte and the encoded body length in
 * front. The body must be complete by then, because the header states its size.
 */
#include "support/MqttWire.h"

namespace lumesca::test {

// Seven bits go in each byte, lowest group first: 321 gives 65 and then 2, sent as 0xC1 0x02. Zero
// still yields one byte.
std::vector<std::uint8_t> mqttRemainingLength(std::uint32_t length) {
    std::vector<std::uint8_t> bytes;
    do {
        std::uint8_t byte = length % 128;
        length /= 128;
        if (length > 0) {
            // The top bit tells the reader that another length byte follows.
            byte |= 0x80;
        }
        bytes.push_back(byte);
    } while (length > 0);
    return bytes;
}

std::vector<std::uint8_t> mqttPacket(std::uint8_t command, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> bytes{command};
    const auto length = mqttRemainingLength(static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), length.begin(), length.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

void mqttAppendUint16(std::vector<std::uint8_t>& body, std::uint16_t value) {
    body.push_back(static_cast<std::uint8_t>(value >> 8));
    body.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void mqttAppendString(std::vector<std::uint8_t>& body, std::string_view text) {
    body.reserve(body.size() + 2 + text.size());
    mqttAppendUint16(body, static_cast<std::uint16_t>(text.size()));
    body.insert(body.end(), text.begin(), text.end());
}

std::vector<std::uint8_t> mqttString(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    mqttAppendString(bytes, text);
    return bytes;
}

std::vector<std::uint8_t> mqttWithMid(std::uint8_t command, std::uint16_t mid) {
    std::vector<std::uint8_t> body;
    mqttAppendUint16(body, mid);
    return mqttPacket(command, body);
}

std::vector<std::uint8_t> mqttPublish(std::uint8_t command, std::string_view topic, std::uint16_t mid,
                                      std::string_view payload) {
    std::vector<std::uint8_t> body = mqttString(topic);
    // 0x30 has neither QoS bit set, so `mid` is left out; 0x32 writes it between topic and
    // payload.
    if ((command & 0x06) != 0) {
        mqttAppendUint16(body, mid);
    }
    body.insert(body.end(), payload.begin(), payload.end());
    return mqttPacket(command, body);
}

}  // namespace lumesca::test
