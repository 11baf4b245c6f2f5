/*
 * Turns a generation number into the content of one write, and recognises a record when it is read
 * back. Sizes come from a hash of the number, while texts, names and ids carry the number itself
 * or a letter picked by it, so data left over from another write can be told apart. The side that
 * writes and the side that checks need to share only the number, because the same input is rebuilt
 * on demand. No state is kept between calls, so the order of calls is free, but each builder and
 * its matching expectation must go on using the same helpers and limits.
 */
#include "KillGenerations.h"

#include <cmath>

#include "contacts/ClassContactStore.h"
#include "media/voicenote/VoiceNoteFormat.h"
#include "platform/img/Bitmap.h"
#include "platform/img/PngCodec.h"

namespace lumesca::test::kill_generations {

// The arithmetic is unsigned, so overflow wraps by definition. The constant added first keeps
// generation 0 from hashing to 0, which the mixing steps alone would return for it.
std::uint64_t spread(long long generation) {
    // splitmix64: neighbouring generations get unrelated sizes.
    std::uint64_t value = static_cast<std::uint64_t>(generation) + 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

namespace {

constexpr std::size_t kKillGenerationsRecordPayload = 60000;

// The cast to unsigned comes before the remainder, so the letter stays within a to z even for a
// negative number. Generation 27 gives 27 % 26 = 1, the letter b; generation 1 gives the same
// letter, and then only the length can tell the two apart.
char killGenerationsFillerMark(long long generation) {
    return static_cast<char>('a' + static_cast<int>(static_cast<std::uint64_t>(generation) % 26));
}

// The result lies between 1 and most, so a filler is never empty. most must not be 0, since it is
// the divisor.
std::size_t killGenerationsFillerLength(long long generation, std::size_t most) {
    return 1 + spread(generation) % most;
}

// The check reads each record as the store hands it over, plain or keeping its keys' order: a copy of the
// record or of its payload to compare would cost as much as the store's own read.
template <class Json>
std::optional<long long> killGenerationsRecordGeneration(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto generation = value.find("generation");
    const auto payload = value.find("payload");
    // The types are checked before the values are taken: get_ref throws on a payload that is not a
    // string, whereas a damaged record should simply yield nullopt.
    if (generation == value.end() || !generation->is_number_integer() || payload == value.end() ||
        !payload->is_string()) {
        return std::nullopt;
    }
    const auto number = generation->template get<long long>();
    // The number found in the record predicts its own payload, so a payload that was cut short or
    // mixed with another letter makes the whole record invalid.
    if (!isFiller(payload->template get_ref<const std::string&>(), number, kKillGenerationsRecordPayload)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::string filler(long long generation, std::size_t most) {
    return std::string(killGenerationsFillerLength(generation, most), killGenerationsFillerMark(generation));
}

// The limit must be the one the filler was built with, because the expected length is derived from
// it. Comparing lengths first also avoids scanning a text that cannot match.
bool isFiller(std::string_view text, long long generation, std::size_t most) {
    return text.size() == killGenerationsFillerLength(generation, most) &&
           text.find_first_not_of(killGenerationsFillerMark(generation)) == std::string_view::npos;
}

nlohmann::json record(long long generation) {
    return {{"generation", generation}, {"payload", filler(generation, kKillGenerationsRecordPayload)}};
}

std::optional<long long> generationOfRecord(const nlohmann::json& value) {
    return killGenerationsRecordGeneration(value);
}

std::optional<long long> generationOfRecord(const nlohmann::ordered_json& value) {
    return killGenerationsRecordGeneration(value);
}

namespace {

// Generation 12 gets the ids 121, 122 and 123. A generation has at most three classes, so its ids
// never run into those of the next one.
long long killGenerationsClassId(long long generation, int index) {
    return generation * 10 + index + 1;
}

int killGenerationsClassCount(long long generation) {
    return 1 + static_cast<int>(spread(generation) % 3);
}

// The logged-in teacher first (a class lists only for its own members), then up to 39 parents.
int killGenerationsMemberCount(long long generation, int index) {
    // The index stays below 3, so with a step of 7 no two classes of any generations hash the same
    // input.
    return 1 + static_cast<int>(spread(generation * 7 + index) % 40);
}

std::string killGenerationsMemberName(long long generation, int index, int member) {
    return "g" + std::to_string(generation) + "c" + std::to_string(index) + "m" + std::to_string(member);
}

}  // namespace

nlohmann::json groupList(long long generation) {
    nlohmann::json classes = nlohmann::json::array();
    for (int index = 0; index < killGenerationsClassCount(generation); ++index) {
        nlohmann::json members = nlohmann::json::array();
        for (int member = 0; member < killGenerationsMemberCount(generation, index); ++member) {
            const bool teacher = member == 0;
            // Parents get the ids 5001 to 5039 in every class and every generation, so the same
            // person recurs under a different name; the name, not the id, shows which write a row
            // came from.
            const std::string userId = teacher ? std::string(kUserId) : std::to_string(5000 + member);
            const std::string type = teacher ? "2" : "1";
            members.push_back({{"userid", userId},
                               {"remoteid", "r" + userId},
                               {"name", killGenerationsMemberName(generation, index, member)},
                               {"mid", ""},
                               {"type", type},
                               {"role", type},
                               {"dn", "13900000000"},
                               {"short_dn", 0},
                               {"login_type", "2"},
                               {"isopen_phone", 0}});
        }
        const long long classId = killGenerationsClassId(generation, index);
        classes.push_back({{"classid", classId},
                           {"name", "班" + std::to_string(classId)},
                           {"role", "1"},
                           {"memberlist", members}});
    }
    return {{"result", 1}, {"has_shortdn", 0}, {"list", classes}};
}

// Gives the expected text of each class in the order groupList lists them. After the app code, a
// class of generation 12 with two members reads "121:g12c0m0,g12c0m1".
std::vector<std::string> classesOf(long long generation) {
    std::vector<std::string> classes;
    for (int index = 0; index < killGenerationsClassCount(generation); ++index) {
        std::string text = std::string(ClassContactStore::kChatAppCode) +
                           std::to_string(killGenerationsClassId(generation, index)) + ":";
        for (int member = 0; member < killGenerationsMemberCount(generation, index); ++member) {
            text += (member ? "," : "") + killGenerationsMemberName(generation, index, member);
        }
        classes.push_back(text);
    }
    return classes;
}

HomeAndSchoolSendInfoDTO sendInfo(long long generation) {
    const std::string mark = "g" + std::to_string(generation);
    HomeAndSchoolSendInfoDTO info;
    info.userIds = mark + "-ids";
    // One long field, up to 20000 letters after the mark, makes the size of the row vary widely
    // between generations.
    info.userNames = mark + "-" + filler(generation, 20000);
    info.classroomIds = mark + "-classes";
    info.classroomNames = mark + "-class names";
    info.groupTypeIds = mark + "-groups";
    info.userGroupTypes = mark + "-member groups";
    info.groupTypes = mark + "-group types";
    info.sendType = kSendType;
    info.subjectiveName = mark + "-subject";
    info.subjectiveId = mark;
    return info;
}

int burstSize(long long generation) {
    return 1 + static_cast<int>(spread(generation) % 12);
}

std::string burstText(long long generation, int index) {
    return "g" + std::to_string(generation) + "#" + std::to_string(index) + " " +
           filler(generation + index, 800);
}

int voiceFrames(long long generation) {
    return 25 + static_cast<int>(spread(generation) % 250);
}

namespace {

// The voice note's length and the chat voice note's count of packets follow from it without the sound.
std::size_t killGenerationsVoiceSampleCount(long long generation) {
    // Counting in whole frames means the samples never end in a partial voice frame.
    return static_cast<std::size_t>(voiceFrames(generation)) * static_cast<std::size_t>(voicenote::kFrameSamples);
}

}  // namespace

std::vector<std::int16_t> voiceSamples(long long generation) {
    const auto rate = static_cast<double>(voicenote::kSampleRate);
    const double pitch = 200.0 + static_cast<double>(spread(generation) % 600);
    std::vector<std::int16_t> samples(killGenerationsVoiceSampleCount(generation));
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // The amplitude of 8000 fits well within 16 bits, so the cast cannot overflow. The pitch
        // lies between 200 and 799 Hz.
        samples[index] = static_cast<std::int16_t>(
            8000.0 * std::sin(2.0 * 3.14159265358979 * pitch * static_cast<double>(index) / rate));
    }
    return samples;
}

std::string voiceFileName(long long generation) {
    return "voice-" + std::to_string(generation) + ".spx";
}

std::string opusFileName(long long generation) {
    return "opus-" + std::to_string(generation) + ".opus";
}

std::size_t opusPackets(long long generation) {
    constexpr std::size_t kOpusFrameSamples = 960;
    // Rounds up, so a last partial frame counts as a packet, and adds the two header packets an
    // Ogg Opus stream opens with. For 2000 samples this is 2 + 2959 / 960 = 5.
    return 2 + (killGenerationsVoiceSampleCount(generation) + kOpusFrameSamples - 1) / kOpusFrameSamples;
}

std::string document(long long generation) {
    // Byte i is (131 i + generation) mod 251, a pattern of period 251: one period, then copies of it.
    constexpr std::size_t kDocumentPeriod = 251;
    // Up to a quarter of a megabyte: many chunks of the transfer, at a cost a kill run of hundreds can pay.
    const std::size_t size = 1 + spread(generation) % (256 * 1024);
    std::string period(kDocumentPeriod, '\0');
    for (std::size_t index = 0; index < kDocumentPeriod; ++index) {
        period[index] = static_cast<char>((index * 131 + static_cast<std::size_t>(generation)) % kDocumentPeriod);
    }
    std::string bytes;
    // The loop below adds whole periods and can overshoot by up to 250 bytes; reserving one period
    // extra avoids a reallocation before the tail is cut off.
    bytes.reserve(size + kDocumentPeriod);
    while (bytes.size() < size) {
        bytes += period;
    }
    bytes.resize(size);
    return bytes;
}

std::string documentFileName(long long generation) {
    return "doc-" + std::to_string(generation) + ".pdf";
}

std::string picture(long long generation) {
    const int width = 16 + static_cast<int>(spread(generation) % 240);
    // Hashing generation + 1 makes the height independent of the width; with the same input every
    // picture would be square. Both sides lie between 16 and 255.
    const int height = 16 + static_cast<int>(spread(generation + 1) % 240);
    img::Bitmap bitmap(width, height);
    auto pixels = bitmap.pixels();
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        // Each run of 16 bytes shares one hashed value. The large factor keeps the run numbers of
        // one generation from overlapping those of the next.
        pixels[index] =
            static_cast<std::uint8_t>(spread(generation * 1000003 + static_cast<long long>(index / 16)));
    }
    const auto png = img::encodePng(bitmap);
    // A failed encoding comes back as an empty string, so callers must not take an empty result
    // for a picture.
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// Appends the query with its own question mark, so the path passed in must not already contain
// one.
std::string servedTarget(std::string_view path, long long generation) {
    return std::string(path) + "?" + kGenerationField + "=" + std::to_string(generation);
}

}  // namespace lumesca::test::kill_generations
