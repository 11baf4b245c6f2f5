/*
 * Parses a month of attendance from JSON and checks the two forms it is kept in: a list in the
 * order received, and a map keyed by the day text of the records. The first two tests feed the
 * parser a mixed reply and then unusable ones. The last goes on to look a moment up in that map,
 * using the fixture's clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "attendance/CheckInDataModel.h"
#include "foundation/DateExtensions.h"
#include "support/UiFixture.h"

namespace lumesca::test {
namespace {

TEST(CheckInDataModelTest, TheListKeepsEveryRecordAndTheDayMapTheLastOfEachDay) {
    CheckInDataModel month;
    month.encodeFromDictionary(nlohmann::json::parse(R"({
        "today": 20160504, "displayKqState": "1",
        "kqList": [
            {"day": "20160503", "state": 2, "reason": "发烧", "canEdit": null},
            {"day": "20160503", "state": "1", "photo": "http://p/1.jpg"},
            {"day": "2016-05-02", "state": "3"},
            "not a record",
            {"state": "3"}
        ]})"));
    EXPECT_EQ(month.todayDate, "20160504");
    EXPECT_EQ(month.displayKqState, "1");
    EXPECT_EQ(month.displayKqPhoto, "");
    // Five entries go in and four stay: the bare string is skipped, while the record without a day
    // is kept and filed in the map under the empty key.
    ASSERT_EQ(month.kqList.size(), 4u);
    EXPECT_EQ(month.kqList[0]->state, "2");
    EXPECT_EQ(month.kqList[0]->canEdit, "");
    ASSERT_EQ(month.kqListDic->count("20160503"), 1u);
    // The 3rd comes twice. The later record replaces the earlier one in the map, while kqList[0]
    // still holds state 2.
    EXPECT_EQ(month.kqListDic->at("20160503")->state, "1");
    EXPECT_EQ(month.kqListDic->at("20160503")->photo, "http://p/1.jpg");
    // Kept under its own text, so a "yyyyMMdd" lookup never finds it.
    EXPECT_EQ(month.kqListDic->count("2016-05-02"), 1u);
    EXPECT_EQ(month.kqListDic->count("20160502"), 0u);
    EXPECT_EQ(month.kqListDic->count(""), 1u);
}

TEST(CheckInDataModelTest, AMissingOrMalformedMonthStaysEmpty) {
    for (const auto& data : {nlohmann::json(), nlohmann::json("text"), nlohmann::json::array({1, 2}),
                             nlohmann::json::object(), nlohmann::json{{"kqList", "none"}}}) {
        SCOPED_TRACE(data.dump());
        CheckInDataModel month;
        month.encodeFromDictionary(data);
        EXPECT_TRUE(month.kqList.empty());
        // The map is dereferenced here, so it has to exist even when nothing was parsed.
        EXPECT_TRUE(month.kqListDic->empty());
    }
}

class CheckInDayLookupTest : public UiFixture {};

TEST_F(CheckInDayLookupTest, ADayIsFoundByItsLocalYearMonthDay) {
    CheckInDataModel month;
    const std::string today = DateExtensions::stringWithFormat(now(), "yyyyMMdd");
    month.encodeFromDictionary({{"kqList", {{{"day", today}, {"state", "3"}}}}});
    ASSERT_TRUE(CheckInDataModel::recordForDate(*month.kqListDic, now()));
    EXPECT_EQ(CheckInDataModel::recordForDate(*month.kqListDic, now())->state, "3");
    EXPECT_FALSE(CheckInDataModel::recordForDate(*month.kqListDic, now() + 86400));
}

}  // namespace
}  // namespace lumesca::test
