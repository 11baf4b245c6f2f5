/*
 * Keeps what belongs to a message beside its text: a voice length and vote options, the votes
 * given, and the delivery states of its texts. A vote's options are stored as the raw JSON
 * received and interpreted only on reading, when they are brought to one shape, matched with the
 * votes and counted. The `sendVote` handler writes to the same votes table after checking that the
 * child is one of the user's. Readers take a missing row as the ordinary case: no voice note, no
 * vote, text delivered.
 */
#include "SchoolMessageExtras.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "SchoolReplies.h"
#include "SchoolSeed.h"
#include "SchoolStore.h"
#include "platform/db/SqliteConnection.h"
#include "platform/db/SqliteStatement.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerReply;

// The keys carry the rules: one extras row per message, and one vote per child rather than per
// parent, so a second parent's choice replaces the first's. The INSERT OR REPLACE statements below
// depend on them.
constexpr std::string_view kMessageExtrasSchema = R"sql(
CREATE TABLE IF NOT EXISTS message_extras(message_id INTEGER PRIMARY KEY, voice_seconds INTEGER NOT NULL,
    vote_json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS message_votes(message_id INTEGER NOT NULL, child_id TEXT NOT NULL,
    user_id TEXT NOT NULL, option TEXT NOT NULL, PRIMARY KEY(message_id, child_id));
CREATE TABLE IF NOT EXISTS message_deliveries(message_id INTEGER NOT NULL, child_id TEXT NOT NULL,
    state INTEGER NOT NULL, PRIMARY KEY(message_id, child_id));
)sql";

// The first seeded notice, the parents' meeting, asks who comes.
constexpr std::int64_t kMessageExtrasSeedVoteMessage = 1;
constexpr std::string_view kMessageExtrasSeedVote =
    R"json([{"voteOption":"A","voteContent":"准时参加"},{"voteOption":"B","voteContent":"请假，不能参加"}])json";

// The seeded messages' texts that did not simply arrive: the meeting notice to 李小红's family failed, the
// first homework to 张小军's is still on its way.
struct MessageExtrasSeedDelivery {
    // Refers to a seeded message by its number, so it must change along with the order in which
    // messages are seeded.
    std::int64_t messageId;
    std::string_view childId;
    int state;
};
constexpr std::array kMessageExtrasSeedDeliveries{
    MessageExtrasSeedDelivery{1, "7002", kSchoolDeliveryFailed},
    MessageExtrasSeedDelivery{2, "7003", kSchoolDeliverySending},
};

// These are plain INSERTs, so the tables must not hold these rows yet: a second run would fail on
// the primary keys.
bool seedMessageExtras(SqliteConnection& connection) {
    if (!connection.run("INSERT INTO message_extras(message_id, voice_seconds, vote_json) VALUES(?, 0, ?)",
                        kMessageExtrasSeedVoteMessage, kMessageExtrasSeedVote) ||
        !connection.run("INSERT INTO message_votes(message_id, child_id, user_id, option) VALUES(?, '7003', "
                        "'6002', 'A')",
                        kMessageExtrasSeedVoteMessage)) {
        return false;
    }
    return std::ranges::all_of(kMessageExtrasSeedDeliveries, [&connection](const auto& delivery) {
        return connection.run("INSERT INTO message_deliveries(message_id, child_id, state) VALUES(?, ?, ?)",
                              delivery.messageId, delivery.childId, delivery.state);
    });
}

// The options of a kept vote: objects with "voteOption" and "voteContent", or texts lettered A, B, ...
json messageExtrasOptions(const std::string& voteJson) {
    // Parsed without exceptions: an empty text or broken JSON gives a discarded value, which is
    // not an array, and so no options.
    const json parsed = json::parse(voteJson, nullptr, false);
    json options = json::array();
    if (!parsed.is_array()) {
        return options;
    }
    // The letter follows the position in the array, even past an element that is skipped: ["Yes",
    // 5, "No"] gives the options A and C. An object uses it only when it has no "voteOption" of
    // its own.
    char letter = 'A';
    for (const auto& one : parsed) {
        if (one.is_object()) {
            options.push_back({{"voteOption", one.value("voteOption", std::string(1, letter))},
                               {"voteContent", one.value("voteContent", "")}});
        } else if (one.is_string()) {
            options.push_back({{"voteOption", std::string(1, letter)}, {"voteContent", one}});
        }
        ++letter;
    }
    return options;
}

// One vote with its voter's name. `option` decides under which option the voter is listed,
// `childId` whether a child still has a vote to give.
struct MessageExtrasVoter {
    std::string childId;
    std::string userId;
    std::string userName;
    std::string option;
};

ServerReply messageExtrasVote(const StackRequest& request) {
    const auto id = schoolNumberField(request.call, "id");
    const std::string option = request.call.field("option").value_or("");
    const std::string childId = request.call.field("studentid").value_or("");
    if (!id || option.empty()) {
        return schoolRefusal("请选择投票选项");
    }
    const auto children = request.school.store.childrenOf(request.userId);
    // Being logged in is not enough: the child must be among the user's own. A missing "studentid"
    // is looked up as an empty id.
    if (std::ranges::find(children, childId, &SchoolChild::id) == children.end()) {
        return schoolRefusal("只有家长可以投票");
    }
    const bool kept = request.school.store.transaction([&](SqliteConnection& connection) {
        // Replacing deletes the old row and inserts a new one, so a changed vote moves to the end
        // of the voters, which are read in `rowid` order.
        return connection.run(
            "INSERT OR REPLACE INTO message_votes(message_id, child_id, user_id, option) "
            "VALUES(?, ?, ?, ?)",
            *id, childId, request.userId, option);
    });
    return kept ? schoolDone() : ServerReply::httpError(500);
}

}  // namespace

SchoolTableSet schoolMessageExtraTables() {
    return {"the message extras",
            {"message_extras", "message_votes", "message_deliveries"},
            kMessageExtrasSchema,
            seedMessageExtras};
}

bool keepSchoolMessageExtras(SchoolStore& store, std::int64_t messageId, std::int64_t voiceSeconds,
                             const std::string& voteJson) {
    return store.transaction([&](SqliteConnection& connection) {
        // The whole row is replaced, so the voice length and the vote must be passed together; a
        // call with only one of them resets the other. A negative length is stored as 0.
        return connection.run(
            "INSERT OR REPLACE INTO message_extras(message_id, voice_seconds, vote_json) VALUES(?, ?, ?)",
            messageId, std::max<std::int64_t>(voiceSeconds, 0), voteJson);
    });
}

std::int64_t schoolMessageVoiceSeconds(const SchoolStore& store, std::int64_t messageId) {
    return store
        .firstOf(
            "SELECT voice_seconds FROM message_extras WHERE message_id = ?",
            +[](const SqliteStatement& row) { return row.integer(0); }, messageId)
        .value_or(0);
}

SchoolVote schoolMessageVote(const SchoolStore& store, std::int64_t messageId,
                             const std::vector<std::string>& childIds) {
    SchoolVote vote;
    const auto voteJson = store.firstOf(
        "SELECT vote_json FROM message_extras WHERE message_id = ?",
        +[](const SqliteStatement& row) { return row.text(0); }, messageId);
    vote.options = messageExtrasOptions(voteJson.value_or(""));
    // The status keeps its default "1" here, so a message without a vote never asks the viewer for
    // one.
    if (vote.options.empty()) {
        return vote;
    }
    // The LEFT JOIN keeps a vote whose user has no account, with an empty name, so that it still
    // counts.
    const auto voters = store.rowsOf(
        "SELECT v.child_id, v.user_id, COALESCE(a.name, ''), v.option FROM message_votes v "
        "LEFT JOIN accounts a ON a.user_id = v.user_id WHERE v.message_id = ? ORDER BY v.rowid",
        +[](const SqliteStatement& row) {
            return MessageExtrasVoter{row.text(0), row.text(1), row.text(2), row.text(3)};
        },
        messageId);
    for (auto& option : vote.options) {
        json users = json::array();
        for (const auto& voter : voters) {
            // For the seeded vote, option A matches user 6002 and gets the count "1", while B
            // matches nobody and gets "0" with an empty list.
            if (voter.option == option["voteOption"]) {
                users.push_back({{"userId", voter.userId}, {"userName", voter.userName}, {"picture", ""}});
            }
        }
        // The size is read before the array is moved into "userList" below.
        option["voteNum"] = std::to_string(users.size());
        option["messageId"] = std::to_string(messageId);
        option["userList"] = std::move(users);
    }
    // One child without a vote is enough for "0". With the seeded vote of 7003, a viewer with the
    // children 7002 and 7003 still has one to give. An empty `childIds` gives "1", since there is
    // no child to find.
    const bool toGive = std::ranges::any_of(childIds, [&voters](const std::string& child) {
        return std::ranges::find(voters, child, &MessageExtrasVoter::childId) == voters.end();
    });
    vote.status = toGive ? "0" : "1";
    return vote;
}

// A missing row means delivered, so only other states need one: of the seeded rows, message 1
// gives 2 for child 7002, and child 7003, with no row for it, gives 1.
int schoolMessageDelivery(const SchoolStore& store, std::int64_t messageId, const std::string& childId) {
    const auto state = store.firstOf(
        "SELECT state FROM message_deliveries WHERE message_id = ? AND child_id = ?",
        +[](const SqliteStatement& row) { return row.integer(0); }, messageId, childId);
    return static_cast<int>(state.value_or(kSchoolDeliveryDelivered));
}

std::vector<StackRow> schoolMessageExtraRows() {
    return {{.name = "sendVote", .reply = messageExtrasVote}};
}

}  // namespace lumesca::localstack
