#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca::localstack {

class SchoolStore;

// What a message carries beside its text and attachments: the length of its voice note and a notice's vote,
// with the families' choices. Seeded: the first notice asks whether the family comes to the meeting, and
// one family has answered.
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

// "sendVote": a family's choice for one child, kept (a second choice replaces the first).
std::vector<StackRow> schoolMessageExtraRows();

}  // namespace lumesca::localstack
