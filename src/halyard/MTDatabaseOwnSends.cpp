// The store's reads of what this phone sent.
#include "halyard/MTDatabase.h"
#include "halyard/MTDatabaseStatements.h"
#include "platform/db/SqliteConnection.h"

namespace halyard {

// The query filters on the outgoing column alone, so received messages never show up and sent ones
// do whatever their state. The result has no set order, and a closed store gives the same empty
// list as one without own messages.
std::vector<std::pair<std::uint64_t, std::int32_t>> MTDatabase::getOwnMessageSendStates() {
    std::vector<std::pair<std::uint64_t, std::int32_t>> states;
    dispatchOnDatabaseThread_synchronous(
        [&] {
            if (database_) {
                database_->query(store_sql::kOwnSendStates, [&states](const lumesca::SqliteStatement& row) {
                    states.emplace_back(static_cast<std::uint64_t>(row.integer(0)),
                                        static_cast<std::int32_t>(row.integer(1)));
                    return true;
                });
            }
        },
        true);
    return states;
}

}  // namespace halyard
