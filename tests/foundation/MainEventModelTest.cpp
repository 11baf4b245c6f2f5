/*
 * Checks how event entries from a reply become MainEventModel objects, and when such an event
 * counts as running. Decoding turns each value into text, with empty text for null or a missing
 * key. isInEvent then parses the two time texts and compares them with the current time. Since
 * empty times mean "always running" and unreadable ones mean "not running", the decoding of null
 * directly affects that answer. The window tests set a manual clock before they ask.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/DateExtensions.h"
#include "foundation/MainEventModel.h"
#include "support/ManualClockFixture.h"

namespace lumesca::test {
namespace {

// Numbers become their digits, and the reply's "id" lands in kId. start_time is null and end_time
// has no key at all; both must end up as the same empty text.
TEST(MainEventModelDecoding, EveryFieldIsTheTextOfItsValue) {
    const auto events = MainEventModel::parsingEventsWithList(nlohmann::json::array({
        {{"type", 2},
         {"id", 7},
         {"name", "每日签到"},
         {"start_time", nullptr},
         {"is_play", "0"},
         {"url", "http://event/sign"},
         {"sign_num", 12},
         {"sign_prompt", "再签3天有礼"},
         {"is_verify_phone", "1"}},
    }));
    ASSERT_EQ(events.size(), 1u);
    const MainEventModel& event = events.front();
    EXPECT_EQ(event.type, "2");
    EXPECT_EQ(event.kId, "7");
    EXPECT_EQ(event.name, "每日签到");
    EXPECT_EQ(event.start_time, "");
    EXPECT_EQ(event.end_time, "");
    EXPECT_EQ(event.is_play, "0");
    EXPECT_EQ(event.url, "http://event/sign");
    EXPECT_EQ(event.sign_num, "12");
    EXPECT_EQ(event.sign_prompt, "再签3天有礼");
    EXPECT_EQ(event.is_verify_phone, "1");
}

TEST(MainEventModelDecoding, ANullValueIsTheEmptyText) {
    // Pairs each reply key with a pointer to its member, so one loop can check them all and a
    // failure names the key. A new text field needs a row here to be covered.
    const struct {
        const char* key;
        std::string MainEventModel::*field;
    } fields[] = {
        {"type", &MainEventModel::type},
        {"is_verify_phone", &MainEventModel::is_verify_phone},
        {"id", &MainEventModel::kId},
        {"name", &MainEventModel::name},
        {"start_time", &MainEventModel::start_time},
        {"end_time", &MainEventModel::end_time},
        {"is_play", &MainEventModel::is_play},
        {"url", &MainEventModel::url},
        {"sign_num", &MainEventModel::sign_num},
        {"sign_prompt", &MainEventModel::sign_prompt},
    };
    nlohmann::json entry = nlohmann::json::object();
    for (const auto& field : fields) {
        entry[field.key] = nullptr;
    }
    const auto event = MainEventModel::fromDictionary(entry);
    for (const auto& field : fields) {
        EXPECT_EQ(event.*field.field, "") << field.key;
    }
    // Neither time given: the event runs, as one without the keys does.
    EXPECT_TRUE(event.isInEvent());
}

TEST(MainEventModelDecoding, KeepsReplyOrderAndSkipsWhatIsNotAnEvent) {
    // Entries that are not objects are skipped without ending the parse, so "b" is still found
    // after the text, the number and the null.
    const auto events = MainEventModel::parsingEventsWithList(
        nlohmann::json::array({{{"id", "a"}}, "stray text", 5, nullptr, {{"id", "b"}}}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kId, "a");
    EXPECT_EQ(events[1].kId, "b");

    // A lone object is not treated as a list of one: only an array is read, and an empty array
    // simply gives no events.
    for (const auto& notAList : {nlohmann::json(), nlohmann::json::object({{"id", "a"}}), nlohmann::json("x"),
                                 nlohmann::json::array()}) {
        EXPECT_TRUE(MainEventModel::parsingEventsWithList(notAList).empty()) << notAList.dump();
    }
}

class MainEventWindowTest : public ManualClockFixture {};

TEST_F(MainEventWindowTest, AnEventIsRunningOnlyStrictlyInsideItsWindow) {
    struct Case {
        std::string start;
        std::string end;
        bool inWindow;
    };
    // Each case is judged at noon on 10 March. Both ends are exclusive, and times given in the
    // wrong order still span the same window. No times at all means running, but one time alone
    // does not. Text that cannot be read as a time, such as "<null>", is not treated as missing,
    // or that case would be running.
    const std::vector<Case> cases{
        {"", "", true},  // no window at all: always running
        {"2026-03-10 08:00:00", "2026-03-10 18:00:00", true},
        {"2026-03-10 18:00:00", "2026-03-10 08:00:00", true},   // given end first
        {"2026-03-10 12:00:00", "2026-03-10 18:00:00", false},  // starts exactly now
        {"2026-03-10 08:00:00", "2026-03-10 12:00:00", false},  // ends exactly now
        {"2026-03-11 08:00:00", "2026-03-12 08:00:00", false},  // not yet
        {"2026-03-01 08:00:00", "2026-03-09 08:00:00", false},  // over
        {"2026-03-10 08:00:00", "", false},                     // a lone time
        {"", "2026-03-10 18:00:00", false},
        {"<null>", "<null>", false},
        {"2026/03/10 08:00", "2026-03-10 18:00:00", false},
    };
    // Parsed with the same time format as the events, so the cases "exactly now" match to the
    // second.
    const auto noon = DateExtensions::dateWithString("2026-03-10 12:00:00");
    ASSERT_TRUE(noon);
    clock().set(*noon);
    for (const auto& c : cases) {
        MainEventModel event;
        event.start_time = c.start;
        event.end_time = c.end;
        EXPECT_EQ(event.isInEvent(), c.inWindow) << "[" << c.start << "] [" << c.end << "]";
    }
}

// One event is asked again and again while the clock moves, so the answer must be worked out on
// each call and not kept. From 07:59:59 the steps reach 08:00:00, :01, :09 and :10: within the
// ten-second window, just :01 to :09 count as running.
TEST_F(MainEventWindowTest, TheWindowOpensAndClosesAsTheClockMoves) {
    const auto before = DateExtensions::dateWithString("2026-03-10 07:59:59");
    ASSERT_TRUE(before);
    clock().set(*before);
    MainEventModel event;
    event.start_time = "2026-03-10 08:00:00";
    event.end_time = "2026-03-10 08:00:10";

    EXPECT_FALSE(event.isInEvent());
    advance(1);
    EXPECT_FALSE(event.isInEvent());  // the start itself
    advance(1);
    EXPECT_TRUE(event.isInEvent());
    advance(8);
    EXPECT_TRUE(event.isInEvent());
    advance(1);
    EXPECT_FALSE(event.isInEvent());  // the end itself
}

}  // namespace
}  // namespace lumesca::test
