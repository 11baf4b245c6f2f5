#pragma once

#include <vector>

#include "support/LoopbackBroker.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// The chat lines the broker owes the school's people, kept in the school's file (its table is created with the
// chat history's): every line the broker took for someone and has not handed over yet, the seeded history
// among them. So a line to someone whose client never connected, or was away when the stack stopped, waits
// for the next run, and a line handed over is never handed over again.
class ChatMailbox {
  public:
    explicit ChatMailbox(SchoolStore& store) : store_(store) {}

    // What waits for each client, oldest first.
    std::vector<test::BrokerDelivery> waiting() const;

    // Puts a line in the mailbox inside the caller's transaction (the seed's).
    static bool post(SqliteConnection& connection, const test::BrokerDelivery& line);

    // Hands the broker every line waiting from earlier runs, then keeps what it takes for its clients and
    // forgets each line once handed over, from now on. The store must outlive the broker's work.
    void serve(test::LoopbackBroker& broker) const;

  private:
    bool keep(const test::BrokerDelivery& line) const;
    bool forget(const test::BrokerDelivery& line) const;

    SchoolStore& store_;
};

}  // namespace lumesca::localstack
