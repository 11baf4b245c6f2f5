#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The chat kit's MQTT engine: the broker's "IMQ" variant of MQTT 3.1 over TCP. One engine object per
// connection, driven one loop pass at a time by MosquittoClient's loop thread while the session's network
// queue connects, publishes and disconnects. C-style records and functions, as the rest of the kit expects;
// ownership is still RAII (EnginePtr, vectors, strings).
namespace halyard {

// Results of the engine's operations; also the disconnect codes handed to the disconnect callback.
inline constexpr int MOSQ_ERR_SUCCESS = 0;
inline constexpr int MOSQ_ERR_NOMEM = 1;
inline constexpr int MOSQ_ERR_PROTOCOL = 2;
inline constexpr int MOSQ_ERR_INVAL = 3;
inline constexpr int MOSQ_ERR_NO_CONN = 4;
inline constexpr int MOSQ_ERR_CONN_REFUSED = 5;
inline constexpr int MOSQ_ERR_NOT_FOUND = 6;
inline constexpr int MOSQ_ERR_CONN_LOST = 7;
inline constexpr int MOSQ_ERR_PAYLOAD_SIZE = 9;
inline constexpr int MOSQ_ERR_ERRNO = 14;
inline constexpr int MOSQ_ERR_EAI = 15;

// Disconnect code of a keep-alive expiry.
inline constexpr int MOSQ_DISCONNECT_KEEPALIVE = 1;

// Levels handed to the log callback.
inline constexpr int MOSQ_LOG_WARNING = 4;
inline constexpr int MOSQ_LOG_ERR = 8;
inline constexpr int MOSQ_LOG_DEBUG = 16;

// First bytes of the packets (type in the high four bits).
inline constexpr std::uint8_t CONNECT = 0x10;
inline constexpr std::uint8_t CONNACK = 0x20;
inline constexpr std::uint8_t PUBLISH = 0x30;
inline constexpr std::uint8_t PUBACK = 0x40;
inline constexpr std::uint8_t PUBREC = 0x50;
inline constexpr std::uint8_t PUBREL = 0x60;
inline constexpr std::uint8_t PUBCOMP = 0x70;
inline constexpr std::uint8_t SUBSCRIBE = 0x80;
inline constexpr std::uint8_t SUBACK = 0x90;
inline constexpr std::uint8_t UNSUBSCRIBE = 0xA0;
inline constexpr std::uint8_t UNSUBACK = 0xB0;
inline constexpr std::uint8_t PINGREQ = 0xC0;
inline constexpr std::uint8_t PINGRESP = 0xD0;
inline constexpr std::uint8_t DISCONNECT = 0xE0;

// The largest remaining length the encoding can carry.
inline constexpr std::uint32_t kMqttMaxRemainingLength = 268'435'455;
// The largest incoming packet body the engine accepts. The broker's largest frames are voice notes (a
// 60-second note is about 120 KB); a declared length beyond this is refused before any memory is taken,
// so a hostile or corrupt length cannot make the client allocate hundreds of megabytes.
inline constexpr std::uint32_t kMqttMaxIncomingPacketLength = 4u * 1024 * 1024;

// Connection states.
inline constexpr int mosq_cs_new = 0;
inline constexpr int mosq_cs_connected = 1;
inline constexpr int mosq_cs_disconnecting = 2;

// Message states.
inline constexpr int mosq_ms_invalid = 0;       // outgoing, queued behind the in-flight limit
inline constexpr int mosq_ms_wait_puback = 3;   // outgoing QoS 1, sent
inline constexpr int mosq_ms_wait_pubrec = 5;   // outgoing QoS 2, sent
inline constexpr int mosq_ms_wait_pubrel = 7;   // incoming QoS 2, PUBREC sent
inline constexpr int mosq_ms_wait_pubcomp = 9;  // outgoing QoS 2, PUBREL sent

// Whole seconds of the process clock (os::now()), so a test's manual clock drives keep-alive and retries.
std::time_t engine_time();

// One packet being built, sent or received.
struct _mosquitto_packet {
    std::uint8_t command = 0;
    bool command_known = false;  // reading: the first byte has been read (it may be 0)
    bool length_known = false;
    std::uint8_t length_bytes = 0;
    std::uint16_t mid = 0;
    std::uint32_t multiplier = 1;
    std::uint32_t remaining_length = 0;
    std::uint32_t packet_length = 0;
    std::uint32_t bytes_left = 0;
    std::uint32_t pos = 0;
    // Sending: the whole packet, fixed header included. Receiving: the body after the fixed header.
    std::vector<std::uint8_t> payload;
};

// Bytes taken from the socket ahead of the packet reader. One receive takes whatever has arrived (a run of
// acknowledgements, most often) instead of one system call for each header byte; the reader then takes
// its bytes from here first.
struct _mosquitto_read_ahead {
    std::array<std::uint8_t, 4096> bytes{};
    std::size_t begin = 0;
    std::size_t end = 0;

    bool empty() const { return begin == end; }
    void clear() { begin = end = 0; }
};

struct mosquitto_message {
    std::uint16_t mid = 0;
    std::string topic;
    std::vector<std::uint8_t> payload;
    int qos = 0;
    bool retain = false;
    // Received with DUP: the broker may have delivered it before, its acknowledgement lost.
    bool dup = false;
};

// A QoS > 0 message kept by the engine until its handshake ends.
struct mosquitto_message_all {
    std::time_t sent_time = 0;  // 0 marks a record to be sent again
    int state = mosq_ms_invalid;
    bool dup = false;
    // Whether this record holds one of the in-flight places. Counting by record keeps the window exact
    // across reconnects and promotions.
    bool in_flight = false;
    mosquitto_message msg;
};

struct mosquitto;

using on_connect_callback = void (*)(mosquitto*, void* user_data, int code);
using on_disconnect_callback = void (*)(mosquitto*, void* user_data, int code);
using on_publish_callback = void (*)(mosquitto*, void* user_data, int mid);
using on_message_callback = void (*)(mosquitto*, void* user_data, const mosquitto_message* message);
using on_subscribe_callback = void (*)(mosquitto*, void* user_data, int mid, int count, const int* granted_qos);
using on_unsubscribe_callback = void (*)(mosquitto*, void* user_data, int mid);
using on_log_callback = void (*)(mosquitto*, void* user_data, int level, const char* line);

// The engine object. Fields are public for the engine's own files and for tests that check its books;
// other code goes through the engine_ functions.
struct mosquitto {
    std::atomic<int> socket{-1};
    int wake_read = -1;
    int wake_write = -1;
    std::string id;
    std::optional<std::string> username;
    std::optional<std::string> password;
    std::atomic<std::uint16_t> keepalive{60};
    unsigned retry_interval = 20;
    std::time_t last_retry_time = 0;
    bool clean_session = true;
    std::atomic<int> state{mosq_cs_new};
    _mosquitto_packet read_packet;
    _mosquitto_read_ahead read_ahead;
    std::deque<std::unique_ptr<_mosquitto_packet>> send_queue;
    std::unique_ptr<_mosquitto_packet> send_current;
    std::time_t last_read_time = 0;
    std::time_t last_write_time = 0;
    std::atomic<std::time_t> ping_sent_time{0};
    std::uint16_t mid_counter = 0;
    std::list<mosquitto_message_all> incoming;
    std::list<mosquitto_message_all> outgoing;
    int incoming_count = 0;
    int outgoing_count = 0;
    int in_flight = 0;
    int in_flight_limit = 20;
    std::string host;
    std::uint16_t port = 1883;
    std::atomic<bool> callback_running{false};
    bool loop_threaded = false;
    unsigned reconnect_wait = 1;
    unsigned reconnect_wait_max = 1;
    bool reconnect_backoff = false;
    void* user_data = nullptr;

    on_connect_callback on_connect = nullptr;
    on_disconnect_callback on_disconnect = nullptr;
    on_publish_callback on_publish = nullptr;
    on_message_callback on_message = nullptr;
    on_subscribe_callback on_subscribe = nullptr;
    on_unsubscribe_callback on_unsubscribe = nullptr;
    on_log_callback on_log = nullptr;

    // Lock order, where two are held: outgoing or incoming list, then current packet, then send queue.
    std::mutex callback_mutex;    // every callback but log
    std::mutex log_callback_mutex;
    std::mutex state_mutex;
    std::mutex out_packet_mutex;  // the send queue
    std::mutex current_out_packet_mutex;  // send_current, the writing and closing of `socket`
    std::mutex msgtime_mutex;     // last_read_time, last_write_time
    std::mutex in_message_mutex;  // incoming, incoming_count, and in_flight for incoming records
    std::mutex out_message_mutex; // outgoing, outgoing_count, in_flight
    std::mutex mid_mutex;         // mid_counter

    mosquitto() = default;
    mosquitto(const mosquitto&) = delete;
    mosquitto& operator=(const mosquitto&) = delete;
    ~mosquitto();
};

struct EngineDestroyer {
    void operator()(mosquitto* mosq) const;
};
using EnginePtr = std::unique_ptr<mosquitto, EngineDestroyer>;

// Library set-up: seeds the C random generator once per process.
int engine_lib_init();
int engine_lib_cleanup();
int engine_lib_version(int* major, int* minor, int* revision);

// A new object, or null with errno set (EINVAL for an empty id, or no id without a clean session).
EnginePtr engine_new(const char* id, bool clean_session, void* user_data);
void engine_destroy(mosquitto* mosq);

int engine_set_credentials(mosquitto* mosq, const char* username, const char* password);
int engine_set_reconnect_wait(mosquitto* mosq, unsigned wait, unsigned wait_max, bool backoff);
int mosquitto_message_retry_set(mosquitto* mosq, unsigned seconds);

void engine_connect_callback_set(mosquitto* mosq, on_connect_callback callback);
void engine_disconnect_callback_set(mosquitto* mosq, on_disconnect_callback callback);
void engine_publish_callback_set(mosquitto* mosq, on_publish_callback callback);
void engine_message_callback_set(mosquitto* mosq, on_message_callback callback);
void engine_subscribe_callback_set(mosquitto* mosq, on_subscribe_callback callback);
void engine_unsubscribe_callback_set(mosquitto* mosq, on_unsubscribe_callback callback);
void engine_log_callback_set(mosquitto* mosq, on_log_callback callback);

// Blocking TCP connect, then CONNECT.
int engine_connect(mosquitto* mosq, const char* host, int port, int keepalive);
// Connects again to the stored target. An open socket is closed first.
int engine_reconnect(mosquitto* mosq);
int engine_disconnect(mosquitto* mosq);
int engine_publish(mosquitto* mosq, int* mid, const char* topic, std::size_t payload_length, const void* payload,
                   int qos, bool retain);
int engine_subscribe(mosquitto* mosq, int* mid, const char* filter, int qos);
int engine_unsubscribe(mosquitto* mosq, int* mid, const char* filter);
// One pass of the network loop: waits at most `timeout_ms` (real time) for the socket or the wake-up pair.
int engine_loop(mosquitto* mosq, int timeout_ms, int max_packets);
// Wakes a pass waiting in engine_loop, so it looks at the clock and the queues at once.
void engine_wake(mosquitto* mosq);

// Where engine_packet_read takes its bytes from: the socket, or a buffer (fuzzing, tests).
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Bytes read (> 0), 0 at the end of the stream, or -1 with errno set (EAGAIN when nothing is there now).
    virtual long read(std::uint8_t* into, std::size_t count) = 0;
};

// Reads at most one packet from `source` and dispatches it when complete. 0 when the packet is still
// incomplete or was handled, otherwise the result that ends the connection.
int engine_packet_read(mosquitto* mosq, ByteSource& source);
// engine_packet_read from the object's socket; 4 without one.
int engine_packet_read(mosquitto* mosq);
int engine_packet_write(mosquitto* mosq);

}  // namespace halyard
