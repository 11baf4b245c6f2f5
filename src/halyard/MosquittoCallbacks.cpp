/*
 * Delivers engine events to the callbacks registered on a mosquitto object and lets callers
 * register them. Connect, disconnect, publish and message events go through callbackInvoke, and
 * the setters other than the log one go through callbackStore, both under callback_mutex. Logging
 * has a separate path under log_callback_mutex, which formats the line before handing it over. An
 * event whose callback is null is dropped.
 */
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "halyard/MosquittoInternal.h"

namespace halyard {
namespace {

template <typename Callback, typename... Args>
void callbackInvoke(mosquitto* mosq, Callback callback, Args... args) {
    // Held for the whole call, so a setter on another thread waits in callbackStore until the
    // running callback has returned.
    std::lock_guard lock(mosq->callback_mutex);
    if (callback == nullptr) {
        return;
    }
    // Set only around the call and under the lock, so it is true just while a callback started
    // here runs.
    mosq->callback_running = true;
    callback(mosq, mosq->user_data, args...);
    mosq->callback_running = false;
}

}  // namespace

void _mosquitto_do_connect_callback(mosquitto* mosq, int code) {
    callbackInvoke(mosq, mosq->on_connect, code);
}

void _mosquitto_do_disconnect_callback(mosquitto* mosq, int code) {
    callbackInvoke(mosq, mosq->on_disconnect, code);
}

void _mosquitto_do_publish_callback(mosquitto* mosq, int mid) {
    callbackInvoke(mosq, mosq->on_publish, mid);
}

void _mosquitto_do_message_callback(mosquitto* mosq, const mosquitto_message& message) {
    callbackInvoke(mosq, mosq->on_message, &message);
}

void _mosquitto_log_printf(mosquitto* mosq, int level, const char* format, ...) {
    std::lock_guard lock(mosq->log_callback_mutex);
    if (mosq->on_log == nullptr) {
        return;
    }
    // Long topics are cut rather than growing the line without bound. The engine's own formats fit the
    // buffer on the stack, so a line costs no allocation.
    const std::size_t size = std::strlen(format) + 500;
    std::array<char, 1024> local;
    std::vector<char> large;
    char* line = local.data();
    if (size > local.size()) {
        large.resize(size);
        line = large.data();
    }
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, size, format, arguments);
    va_end(arguments);
    line[size - 1] = '\0';
    // The text lives in this call's buffer, so a callback that keeps it must copy it.
    mosq->on_log(mosq, mosq->user_data, level, line);
}

namespace {

template <typename Callback>
void callbackStore(mosquitto* mosq, Callback& slot, Callback callback) {
    std::lock_guard lock(mosq->callback_mutex);
    slot = callback;
}

}  // namespace

void engine_connect_callback_set(mosquitto* mosq, on_connect_callback callback) {
    callbackStore(mosq, mosq->on_connect, callback);
}

void engine_disconnect_callback_set(mosquitto* mosq, on_disconnect_callback callback) {
    callbackStore(mosq, mosq->on_disconnect, callback);
}

void engine_publish_callback_set(mosquitto* mosq, on_publish_callback callback) {
    callbackStore(mosq, mosq->on_publish, callback);
}

void engine_message_callback_set(mosquitto* mosq, on_message_callback callback) {
    callbackStore(mosq, mosq->on_message, callback);
}

void engine_subscribe_callback_set(mosquitto* mosq, on_subscribe_callback callback) {
    callbackStore(mosq, mosq->on_subscribe, callback);
}

void engine_unsubscribe_callback_set(mosquitto* mosq, on_unsubscribe_callback callback) {
    callbackStore(mosq, mosq->on_unsubscribe, callback);
}

void engine_log_callback_set(mosquitto* mosq, on_log_callback callback) {
    // The log callback has a lock of its own, so logging never waits for a running callback.
    std::lock_guard lock(mosq->log_callback_mutex);
    mosq->on_log = callback;
}

}  // namespace halyard
