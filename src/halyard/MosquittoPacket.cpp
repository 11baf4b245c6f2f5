/*
 * Builds and parses MQTT packets in a byte buffer, and supplies message ids and topic checks. To
 * send, a caller sets command and remaining_length, has _mosquitto_packet_alloc size the buffer
 * and write the fixed header, then appends fields in wire order, with pos marking the next free
 * byte. The read functions move the same pos but bound it by remaining_length, so a received
 * packet's buffer has to begin after the fixed header.
 */
#include <cstring>
#include <new>

#include "halyard/MosquittoInternal.h"
#include "platform/os/Clock.h"

namespace halyard {

std::time_t engine_time() {
    return static_cast<std::time_t>(os::now());
}

// The length is stored in groups of seven bits, lowest first, with 0x80 marking that another byte
// follows. For 321, 321 % 128 is 65 and 2 remains, giving 0xC1 0x02; packet_length is then 321 + 1
// + 2 = 324 and pos starts at 3. A length of 0 still takes one byte.
int _mosquitto_packet_alloc(_mosquitto_packet& packet) {
    std::uint8_t length_bytes[4];
    std::uint32_t remaining = packet.remaining_length;
    packet.length_bytes = 0;
    do {
        // Four bytes hold at most 268435455; the test comes before the store, so a fifth byte
        // cannot overrun length_bytes.
        if (packet.length_bytes == 4) {
            return MOSQ_ERR_PAYLOAD_SIZE;
        }
        std::uint8_t byte = remaining % 128;
        remaining /= 128;
        if (remaining > 0) {
            byte |= 0x80;
        }
        length_bytes[packet.length_bytes++] = byte;
    } while (remaining > 0);

    packet.packet_length = packet.remaining_length + 1 + packet.length_bytes;
    try {
        packet.payload.assign(packet.packet_length, 0);
    } catch (const std::bad_alloc&) {
        return MOSQ_ERR_NOMEM;
    }
    packet.payload[0] = packet.command;
    std::memcpy(packet.payload.data() + 1, length_bytes, packet.length_bytes);
    packet.pos = 1 + packet.length_bytes;
    return MOSQ_ERR_SUCCESS;
}

void _mosquitto_packet_cleanup(_mosquitto_packet& packet) {
    packet = _mosquitto_packet{};
}

// There is no bounds check here: remaining_length must already have counted every byte the caller
// writes.
void _mosquitto_write_byte(_mosquitto_packet& packet, std::uint8_t byte) {
    packet.payload[packet.pos++] = byte;
}

void _mosquitto_write_bytes(_mosquitto_packet& packet, const void* bytes, std::uint32_t count) {
    // An empty view or span may have a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (count > 0) {
        std::memcpy(packet.payload.data() + packet.pos, bytes, count);
        packet.pos += count;
    }
}

void _mosquitto_write_uint16(_mosquitto_packet& packet, std::uint16_t word) {
    _mosquitto_write_byte(packet, static_cast<std::uint8_t>(word >> 8));
    _mosquitto_write_byte(packet, static_cast<std::uint8_t>(word & 0xFF));
}

void _mosquitto_write_string(_mosquitto_packet& packet, std::string_view text) {
    _mosquitto_write_uint16(packet, static_cast<std::uint16_t>(text.size()));
    _mosquitto_write_bytes(packet, text.data(), static_cast<std::uint32_t>(text.size()));
}

int _mosquitto_read_byte(_mosquitto_packet& packet, std::uint8_t& byte) {
    if (packet.pos + 1 > packet.remaining_length) {
        return MOSQ_ERR_PROTOCOL;
    }
    byte = packet.payload[packet.pos++];
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_read_bytes(_mosquitto_packet& packet, void* bytes, std::uint32_t count) {
    // Adding in 64 bits keeps a large count from wrapping round and passing the test.
    if (static_cast<std::uint64_t>(packet.pos) + count > packet.remaining_length) {
        return MOSQ_ERR_PROTOCOL;
    }
    if (count > 0) {
        std::memcpy(bytes, packet.payload.data() + packet.pos, count);
        packet.pos += count;
    }
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_read_uint16(_mosquitto_packet& packet, std::uint16_t& word) {
    std::uint8_t high = 0;
    std::uint8_t low = 0;
    if (_mosquitto_read_byte(packet, high) != MOSQ_ERR_SUCCESS ||
        _mosquitto_read_byte(packet, low) != MOSQ_ERR_SUCCESS) {
        return MOSQ_ERR_PROTOCOL;
    }
    word = static_cast<std::uint16_t>((high << 8) | low);
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_read_string(_mosquitto_packet& packet, std::string& text) {
    std::uint16_t length = 0;
    if (const int rc = _mosquitto_read_uint16(packet, length); rc != MOSQ_ERR_SUCCESS) {
        return rc;
    }
    if (static_cast<std::uint64_t>(packet.pos) + length > packet.remaining_length) {
        return MOSQ_ERR_PROTOCOL;
    }
    text.assign(reinterpret_cast<const char*>(packet.payload.data() + packet.pos), length);
    packet.pos += length;
    return MOSQ_ERR_SUCCESS;
}

std::uint16_t _mosquitto_mid_generate(mosquitto* mosq) {
    std::lock_guard lock(mosq->mid_mutex);
    ++mosq->mid_counter;
    // MQTT does not allow message id 0, so a counter that wraps to 0 moves on to 1.
    if (mosq->mid_counter == 0) {
        ++mosq->mid_counter;
    }
    return mosq->mid_counter;
}

int _mosquitto_topic_check_publish(std::string_view topic) {
    if (topic.empty() || topic.size() > 65535 || topic.find_first_of("+#") != std::string_view::npos) {
        return MOSQ_ERR_INVAL;
    }
    return MOSQ_ERR_SUCCESS;
}

int _mosquitto_topic_check_subscribe(std::string_view filter) {
    if (filter.size() > 65535) {
        return MOSQ_ERR_INVAL;
    }
    for (std::size_t i = 0; i < filter.size(); ++i) {
        // A wildcard must fill its whole level, and '#' must also be the last character: "a/+/b"
        // and "a/#" pass, "a+/b" and "#/a" are refused.
        const bool startsLevel = i == 0 || filter[i - 1] == '/';
        const bool endsLevel = i + 1 == filter.size() || filter[i + 1] == '/';
        if (filter[i] == '+' && !(startsLevel && endsLevel)) {
            return MOSQ_ERR_INVAL;
        }
        if (filter[i] == '#' && !(startsLevel && i + 1 == filter.size())) {
            return MOSQ_ERR_INVAL;
        }
    }
    return MOSQ_ERR_SUCCESS;
}

}  // namespace halyard
