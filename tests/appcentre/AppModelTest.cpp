/*
 * Checks how app records are built from server JSON, from built-in titles and from a
 * comma-separated picture text. The decoder converts between numbers and text where the field
 * needs it, and leaves a field empty when its key is absent or null. An empty list and no list are
 * different results, and so are an empty text and an absent one; the tests keep each pair apart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "appcentre/AppModel.h"

namespace lumesca {
namespace {

// The first object mixes numbers and texts on purpose, the second has a null and a number with a
// fraction part, and the third has no keys. Even the empty object yields a record, hence three of
// them.
TEST(AppModelTest, DecodesEachObjectByItsKeysWithTheAppIdFromId) {
    const auto reply = nlohmann::json::parse(R"([
        {"id": 2242, "appId": 77, "name": "家长学堂", "logo": "http://192.0.2.9/logo.png", "type": "4",
         "openid": 123456, "inapp_mode": 1, "order_mode": "1", "overdue": 1, "price_me": 9.9,
         "source_id": 2, "serviceId": 880011, "invalid_time": "2017-01-31", "unknown": "ignored"},
        {"id": "3181", "name": "同步课堂", "openid": null, "type": 3.0},
        {}
    ])");
    const auto apps = AppModel::parsingWithArray(reply);
    ASSERT_TRUE(apps);
    ASSERT_EQ(apps->size(), 3u);

    const AppModel& first = *(*apps)[0];
    EXPECT_EQ(first.appId, 2242) << "\"appId\" in the reply is not the app id";
    EXPECT_EQ(first.name, "家长学堂");
    EXPECT_EQ(first.logo, "http://192.0.2.9/logo.png");
    EXPECT_EQ(first.type, 4) << "a number given as text";
    EXPECT_EQ(first.openid, "123456") << "a text given as a number";
    EXPECT_EQ(first.serviceId, "880011");
    EXPECT_EQ(first.order_mode, 1);
    EXPECT_EQ(first.overdue, 1);
    EXPECT_EQ(first.inapp_mode, 1);
    EXPECT_EQ(first.source_id, 2);
    EXPECT_DOUBLE_EQ(first.price_me.value_or(0), 9.9);
    EXPECT_EQ(first.invalid_time, "2017-01-31");

    const AppModel& second = *(*apps)[1];
    EXPECT_EQ(second.appId, 3181);
    // 3.0 in the JSON becomes the integer 3.
    EXPECT_EQ(second.type, 3);
    EXPECT_FALSE(second.openid) << "null leaves the field empty";
    EXPECT_FALSE(second.url) << "an absent key leaves the field empty";

    EXPECT_FALSE((*apps)[2]->appId);
    EXPECT_FALSE((*apps)[2]->name);
}

// An array always gives a list, possibly an empty one, while any other value gives none. A caller
// can thus tell "no apps" from "not a list".
TEST(AppModelTest, OnlyAnArrayGivesAList) {
    EXPECT_EQ(AppModel::parsingWithArray(nlohmann::json::array())->size(), 0u);
    EXPECT_EQ(AppModel::parsingWithArray(nlohmann::json::parse(R"([{"id": 1}, "text", 5])"))->size(), 1u)
        << "elements that are not objects are skipped";
    // The last value is a JSON string whose text happens to be "[]"; it is not parsed a second
    // time and so is no array.
    for (const auto& notAnArray : {nlohmann::json(), nlohmann::json::object(), nlohmann::json("[]")}) {
        EXPECT_FALSE(AppModel::parsingWithArray(notAnArray)) << notAnArray.dump();
    }
}

// The title with a space at its end finds no id, since nothing is trimmed. An unknown or empty
// title still returns a record, only without an id, so callers must check the id and not the
// pointer.
TEST(AppModelTest, BuiltInHomeEntriesFindTheirAppIdsByExactTitle) {
    struct Case {
        const char* title;
        std::optional<std::int64_t> appId;
    };
    for (const auto& entry :
         {Case{AppModel::kParentSchoolTitle, 2242}, Case{AppModel::kFeaturedWritingAppTitle, 3001},
          Case{AppModel::kSyncClassroomTitle, 3181}, Case{"同步课堂 ", std::nullopt}, Case{"", std::nullopt},
          Case{"领奖中心", std::nullopt}}) {
        const auto model = AppModel::getMainViewAppModel(entry.title);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->appId, entry.appId) << entry.title;
        EXPECT_FALSE(model->name) << "nothing but the app id is set";
        EXPECT_FALSE(model->url);
    }
    // This compares addresses. Both records exist until the statement ends, so equal addresses
    // could only mean one shared record.
    EXPECT_NE(AppModel::getMainViewAppModel(AppModel::kSyncClassroomTitle),
              AppModel::getMainViewAppModel(AppModel::kSyncClassroomTitle))
        << "every call makes a new record";
}

// The number of parts is one more than the number of commas: "a.jpg,,b.jpg," has three commas and
// gives four parts, two of them empty. An empty text gives one empty part, an absent text none.
TEST(AppModelTest, PreviewPicturesSplitAtEveryCommaKeepingEmptyParts) {
    struct Case {
        std::optional<std::string> introImgs;
        std::vector<std::string> parts;
    };
    for (const auto& split :
         {Case{"a.jpg", {"a.jpg"}}, Case{"", {""}}, Case{"a.jpg,b.jpg", {"a.jpg", "b.jpg"}},
          Case{"a.jpg,,b.jpg,", {"a.jpg", "", "b.jpg", ""}}, Case{std::nullopt, {}}}) {
        AppModel model;
        model.intro_imgs = split.introImgs;
        EXPECT_EQ(model.separateIntroImgs(), split.parts) << split.introImgs.value_or("(none)");
    }
}

}  // namespace
}  // namespace lumesca
