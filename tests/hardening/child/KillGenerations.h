#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/HomeAndSchoolSendInfoDTO.h"

namespace lumesca::test {

// What the kill program writes as its n-th logical write to each store, and what the tests expect to find
// after reopening. Sizes vary from one write to the next so kills land at many points of a write.
namespace kill_generations {

// The user the program logs in as, and the chat store it opens.
inline constexpr const char* kUserId = "1001";
inline constexpr const char* kChatStoreName = "killchat";
inline constexpr const char* kChatPeer = "2002";
inline constexpr const char* kDefaultsKey = "killRecord";
inline constexpr const char* kSendType = "TZ";

// A value spread from the generation.
std::uint64_t spread(long long generation);
// Text of a length spread from the generation, every character telling the generation.
std::string filler(long long generation, std::size_t most);
// Whether `text` is that text, told without making it.
bool isFiller(std::string_view text, long long generation, std::size_t most);

// A user defaults value, a property-list record and a statistics event: {"generation": n, "payload": ...}.
nlohmann::json record(long long generation);
// The generation such a record tells, when the payload is whole and belongs to it.
std::optional<long long> generationOfRecord(const nlohmann::json& value);
std::optional<long long> generationOfRecord(const nlohmann::ordered_json& value);

// A successful "grouplistnew" reply: one to three classes, some without members.
nlohmann::json groupList(long long generation);
// Each class of the reply as "<group id>:<member name>,...", in reply order.
std::vector<std::string> classesOf(long long generation);

// The recipients of the last notice sent, every field telling the generation.
HomeAndSchoolSendInfoDTO sendInfo(long long generation);

// How many chat messages arrive together in one burst.
int burstSize(long long generation);
// The text of a burst's message.
std::string burstText(long long generation, int index);

// A voice note: how many 20 ms frames it holds, its sound, and its file name in Documents.
int voiceFrames(long long generation);
std::vector<std::int16_t> voiceSamples(long long generation);
std::string voiceFileName(long long generation);

// A chat voice note, Opus at 16 kHz: the sound is the voice note's, the file name in Documents its own.
std::string opusFileName(long long generation);
// The Ogg packets of that note: two headers and one per 60 ms frame begun.
std::size_t opusPackets(long long generation);

// A downloaded document: its bytes and its file name in Documents.
std::string document(long long generation);
std::string documentFileName(long long generation);

// A remote picture: its PNG bytes.
std::string picture(long long generation);

// The test's server serves documents and pictures at these paths, the generation in the query.
inline constexpr const char* kDocumentPath = "/document";
inline constexpr const char* kPicturePath = "/picture";
inline constexpr const char* kGenerationField = "generation";
// "<path>?generation=<n>".
std::string servedTarget(std::string_view path, long long generation);

}  // namespace kill_generations
}  // namespace lumesca::test
