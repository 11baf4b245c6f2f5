#pragma once

#include <cstdint>
#include <string_view>

#include "halyard/MosquittoEngine.h"

// The engine's inner steps, shared between its files (packets, senders, handlers, message lists, network).
namespace halyard {

// Packets.
int _mosquitto_packet_alloc(_mosquitto_packet& packet);
void _mosquitto_packet_cleanup(_mosquitto_packet& packet);
void _mosquitto_write_byte(_mosquitto_packet& packet, std::uint8_t byte);
void _mosquitto_write_bytes(_mosquitto_packet& packet, const void* bytes, std::uint32_t count);
void _mosquitto_write_uint16(_mosquitto_packet& packet, std::uint16_t word);
void _mosquitto_write_string(_mosquitto_packet& packet, std::string_view text);
int _mosquitto_read_byte(_mosquitto_packet& packet, std::uint8_t& byte);
int _mosquitto_read_bytes(_mosquitto_packet& packet, void* bytes, std::uint32_t count);
int _mosquitto_read_uint16(_mosquitto_packet& packet, std::uint16_t& word);
int _mosquitto_read_string(_mosquitto_packet& packet, std::string& text);

// Ids and topics.
std::uint16_t _mosquitto_mid_generate(mosquitto* mosq);
int _mosquitto_topic_check_publish(std::string_view topic);
int _mosquitto_topic_check_subscribe(std::string_view filter);

// Senders.
int _mosquitto_packet_queue(mosquitto* mosq, std::unique_ptr<_mosquitto_packet> packet);
// Whether a packet is being written or waits in the send queue.
bool _mosquitto_send_pending(mosquitto* mosq);
int _mosquitto_send_connect(mosquitto* mosq, std::uint16_t keepalive, bool clean_session);
int _mosquitto_send_disconnect(mosquitto* mosq);
int _mosquitto_send_publish(mosquitto* mosq, std::uint16_t mid, std::string_view topic,
                            std::span<const std::uint8_t> payload, int qos, bool retain, bool dup);
int _mosquitto_send_real_publish(mosquitto* mosq, std::uint16_t mid, std::string_view topic,
                                 std::span<const std::uint8_t> payload, int qos, bool retain, bool dup);
int _mosquitto_send_command_with_mid(mosquitto* mosq, std::uint8_t command, std::uint16_t mid, bool dup);
int _mosquitto_send_simple_command(mosquitto* mosq, std::uint8_t command);
int _mosquitto_send_pingreq(mosquitto* mosq);
int _mosquitto_send_pingresp(mosquitto* mosq);
int _mosquitto_send_puback(mosquitto* mosq, std::uint16_t mid);
int _mosquitto_send_pubrec(mosquitto* mosq, std::uint16_t mid);
int _mosquitto_send_pubrel(mosquitto* mosq, std::uint16_t mid, bool dup);
int _mosquitto_send_pubcomp(mosquitto* mosq, std::uint16_t mid);
int _mosquitto_send_subscribe(mosquitto* mosq, int* mid, std::string_view filter, int qos);
int _mosquitto_send_unsubscribe(mosquitto* mosq, int* mid, std::string_view filter);

// Handlers of received packets.
int _mosquitto_packet_handle(mosquitto* mosq);
int _mosquitto_handle_connack(mosquitto* mosq);
int _mosquitto_handle_publish(mosquitto* mosq);
int _mosquitto_handle_pubackcomp(mosquitto* mosq, const char* type);
int _mosquitto_handle_pubrec(mosquitto* mosq);
int _mosquitto_handle_pubrel(mosquitto* mosq);
int _mosquitto_handle_suback(mosquitto* mosq);
int _mosquitto_handle_unsuback(mosquitto* mosq);
int _mosquitto_handle_pingreq(mosquitto* mosq);
int _mosquitto_handle_pingresp(mosquitto* mosq);

// Message lists.
enum class mosquitto_msg_direction { in, out };
void _mosquitto_message_queue(mosquitto* mosq, mosquitto_message_all message, mosquitto_msg_direction direction);
// Removes the record with `mid`; `removed` receives it. 6 when there is none.
int _mosquitto_message_remove(mosquitto* mosq, std::uint16_t mid, mosquitto_msg_direction direction,
                              mosquitto_message_all* removed);
int _mosquitto_message_delete(mosquitto* mosq, std::uint16_t mid, mosquitto_msg_direction direction);
int _mosquitto_message_out_update(mosquitto* mosq, std::uint16_t mid, int state);
bool _mosquitto_message_incoming_exists(mosquitto* mosq, std::uint16_t mid);
void _mosquitto_messages_reconnect_reset(mosquitto* mosq);
void _mosquitto_message_retry_check(mosquitto* mosq);
void _mosquitto_message_cleanup_all(mosquitto* mosq);
// Takes back every outgoing publish, sent or queued: none is sent again, on this connection or the next, and
// an acknowledgement that still comes for one completes nothing.
void _mosquitto_message_out_withdraw_all(mosquitto* mosq);

// Network.
int engine_socket_connect(mosquitto* mosq, const char* host, std::uint16_t port);
void _mosquitto_socket_close(mosquitto* mosq);
long _mosquitto_net_read(mosquitto* mosq, void* into, std::size_t count);
long _mosquitto_net_write(int socket, const void* bytes, std::size_t count);
int _mosquitto_socketpair(int& read_end, int& write_end);
void _mosquitto_check_keepalive(mosquitto* mosq);
void _mosquitto_discard_packets(mosquitto* mosq);
// Ends the connection after a failed pass: closes the socket and reports `result` (0 while disconnecting).
void _mosquitto_connection_lost(mosquitto* mosq, int result);
void _mosquitto_set_last_read(mosquitto* mosq, std::time_t moment);
void _mosquitto_set_last_write(mosquitto* mosq, std::time_t moment);

// Callbacks, each under its lock, with callback_running set while it runs.
void _mosquitto_do_connect_callback(mosquitto* mosq, int code);
void _mosquitto_do_disconnect_callback(mosquitto* mosq, int code);
void _mosquitto_do_publish_callback(mosquitto* mosq, int mid);
void _mosquitto_do_message_callback(mosquitto* mosq, const mosquitto_message& message);

// Logging: the line goes to the log callback, when one is set.
void _mosquitto_log_printf(mosquitto* mosq, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace halyard
