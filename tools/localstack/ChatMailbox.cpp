#include "ChatMailbox.h"

#include <cstdint>
#include <string>

#include "SchoolStore.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

// Frames are bytes, kept as blobs so no byte of them is read as text.
std::vector<std::uint8_t> chatMailboxBytes(const std::string& payload) {
    return {payload.begin(), payload.end()};
}

test::BrokerDelivery chatMailboxLine(const SqliteStatement& row) {
    const auto payload = row.blob(2);
    return {row.text(0), row.text(1), std::string(payload.begin(), payload.end()), static_cast<int>(row.integer(3))};
}

}  // namespace

std::vector<test::BrokerDelivery> ChatMailbox::waiting() const {
    return store_.rowsOf("SELECT account, topic, payload, qos FROM chat_mailbox ORDER BY id", &chatMailboxLine);
}

bool ChatMailbox::post(SqliteConnection& connection, const test::BrokerDelivery& line) {
    return connection.run("INSERT INTO chat_mailbox(account, topic, payload, qos) VALUES(?, ?, ?, ?)",
                          line.clientId, line.topic, chatMailboxBytes(line.payload), line.qos);
}

bool ChatMailbox::keep(const test::BrokerDelivery& line) const {
    return store_.transaction([&line](SqliteConnection& connection) { return post(connection, line); });
}

bool ChatMailbox::forget(const test::BrokerDelivery& line) const {
    // One copy: a line the broker took twice (a sender's resend) is owed twice.
    return store_.transaction([&line](SqliteConnection& connection) {
        return connection.run(
            "DELETE FROM chat_mailbox WHERE id = (SELECT id FROM chat_mailbox WHERE account = ? AND topic = ? "
            "AND payload = ? ORDER BY id LIMIT 1)",
            line.clientId, line.topic, chatMailboxBytes(line.payload));
    });
}

void ChatMailbox::serve(test::LoopbackBroker& broker) const {
    // Before the keeper, so what is already kept is not kept twice.
    for (const auto& line : waiting()) {
        broker.publishTo(line.clientId, line.topic, line.payload, line.qos);
    }
    broker.setKeeper({
        .kept = [mailbox = *this](const test::BrokerDelivery& line) { mailbox.keep(line); },
        .delivered = [mailbox = *this](const test::BrokerDelivery& line) { mailbox.forget(line); },
    });
}

}  // namespace lumesca::localstack
