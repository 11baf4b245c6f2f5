#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Building MQTT packets byte by byte, as a broker or a raw client writes them: for the loopback broker,
// the chat kit's tests and the benchmarks.
namespace lumesca::test {

std::vector<std::uint8_t> mqttRemainingLength(std::uint32_t length);
// The fixed header (command byte and remaining length) followed by the body.
std::vector<std::uint8_t> mqttPacket(std::uint8_t command, const std::vector<std::uint8_t>& body);
void mqttAppendUint16(std::vector<std::uint8_t>& body, std::uint16_t value);
void mqttAppendString(std::vector<std::uint8_t>& body, std::string_view text);
std::vector<std::uint8_t> mqttString(std::string_view text);
// PUBACK, PUBREC, PUBREL, PUBCOMP and the like: the command byte and a message id.
std::vector<std::uint8_t> mqttWithMid(std::uint8_t command, std::uint16_t mid);
// A PUBLISH; the message id is written when the command's QoS bits ask for one.
std::vector<std::uint8_t> mqttPublish(std::uint8_t command, std::string_view topic, std::uint16_t mid,
                                      std::string_view payload);

}  // namespace lumesca::test
