#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca::localstack {

class SchoolStore;

// What a message carries beside its text and attachments: the length of its voice note, a notice's vote,
// with the families' choices, and how its text messages reached each family. Seeded: the first notice asks
// whether the family comes to the meeting, and one family has answered; one text of the first notice failed
// and one of the first homework is still on its way.
SchoolTableSet schoolMessageExtraTables();

// Keeps the voice note's length in seconds and the vote as the composer sent it ("voteJson"); whether they
// were stored.
bool keepSchoolMessageExtras(SchoolStore& store, std::int64_t messageId, std::int64_t voiceSeconds,
                             const std::string& voteJson);
// The voice note's length in seconds; 0 when none was kept.
std::int64_t schoolMessageVoiceSeconds(const SchoolStore& store, std::int64_t messageId);

// The detail's vote: the options ("voteOption", "voteContent", "voteNum", "messageId" and the "userList" of
// voters), and "voteStatus" for the viewer: "0" while the viewer's children (`childIds`) have a vote to give.
struct SchoolVote {
    nlohmann::json options = nlohmann::json::array();
    std::string status = "1";
};
SchoolVote schoolMessageVote(const SchoolStore& store, std::int64_t messageId,
                             const std::vector<std::string>& childIds);

// How the text message to each recipient child went, as the delivery list shows it: 0 on its way, 1
// delivered, 2 failed.
inline constexpr int kSchoolDeliverySending = 0;
inline constexpr int kSchoolDeliveryDelivered = 1;
inline constexpr int kSchoolDeliveryFailed = 2;
// The state of the message's text to `childId`: delivered unless it was kept as otherwise.
int schoolMessageDelivery(const SchoolStore& store, std::int64_t messageId, const std::string& childId);

// "sendVote": a family's choice for one child, kept (a second choice replaces the first).
std::vector<StackRow> schoolMessageExtraRows();

}  // namespace lumesca::localstack
