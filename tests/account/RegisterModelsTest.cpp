/*
 * Checks how JSON from the registration commands becomes plain records, and what the shared
 * registration record keeps from one step to the next. The parser cases pass JSON straight in and
 * compare the strings that come out, so they need no fixture. The RegisterModel cases all work on
 * one record that outlives a test, which is why their fixture resets it on both sides of each one.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "account/RegisterListModels.h"
#include "account/RegisterModel.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/UserDefaults.h"
#include "support/SandboxFixture.h"

namespace lumesca {
namespace {

using nlohmann::json;

TEST(RegisterStringForKeyTest, FormatsValuesAsTheirTextAndNullAsNothing) {
    struct Case {
        json dictionary;
        std::string expected;
    };
    // Numbers keep their plain text, so 12.5 gives "12.5". A null value, an absent key, a null
    // dictionary and an array in place of an object give an empty string instead of throwing.
    const Case cases[] = {
        {{{"k", "text"}}, "text"},
        {{{"k", 12}}, "12"},
        {{{"k", 12.5}}, "12.5"},
        {{{"k", nullptr}}, ""},
        {{{"k", ""}}, ""},
        {{{"other", "x"}}, ""},
        {json(), ""},
        {json::array({1, 2}), ""},
    };
    for (const auto& [dictionary, expected] : cases) {
        EXPECT_EQ(registerStringForKey(dictionary, "k"), expected) << dictionary.dump();
    }
}

TEST(RegisterListParsersTest, GradesCarryTheirClassesInOrderAndMissingListsAreEmpty) {
    // Ids come both as numbers and as strings. The four grades cover a filled class list, an
    // absent one, a null one and an empty one.
    const json grades = json::parse(R"([
        {"grade": 7, "name": "七年级", "classList": [{"id": 12, "name": "一班"}, {"id": "13"}]},
        {"grade": "8", "name": "八年级"},
        {"grade": "9", "name": "九年级", "classList": null},
        {"grade": "10", "name": "十年级", "classList": []}
    ])");
    const auto parsed = GradeListModel::parsingGradeListWithList(grades);
    ASSERT_EQ(parsed.size(), 4U);
    EXPECT_EQ(parsed[0].gradeId, "7");
    EXPECT_EQ(parsed[0].name, "七年级");
    ASSERT_EQ(parsed[0].classList.size(), 2U);
    EXPECT_EQ(parsed[0].classList[0].classId, "12");
    EXPECT_EQ(parsed[0].classList[0].name, "一班");
    EXPECT_EQ(parsed[0].classList[1].classId, "13");
    EXPECT_EQ(parsed[0].classList[1].name, "");
    // Starts at 1 because only the first grade has classes; the other three must still appear in
    // the result, with empty lists.
    for (std::size_t index = 1; index < parsed.size(); ++index) {
        EXPECT_TRUE(parsed[index].classList.empty()) << parsed[index].gradeId;
    }
}

TEST(RegisterListParsersTest, NothingToParseGivesEmptyLists) {
    for (const json& input : {json(), json::array(), json::object(), json("text")}) {
        EXPECT_TRUE(GradeListModel::parsingGradeListWithList(input).empty()) << input.dump();
        EXPECT_TRUE(ClassListModel::parsingClassListWithList(input).empty()) << input.dump();
        EXPECT_TRUE(ItemInfoModel::parsingItemInfoListWithList(input).empty()) << input.dump();
    }
}

TEST(RegisterListParsersTest, ItemsAndStatusReadTheirKeys) {
    const auto items = ItemInfoModel::parsingItemInfoListWithList(
        json::parse(R"([{"id": 1, "name": "爸爸"}, {"id": "2", "name": "妈妈"}, "not a record"])"));
    // The bare string at the end still takes a place, with empty fields: three entries in, three
    // out, so positions match the input.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].infoId, "1");
    EXPECT_EQ(items[1].infoDesc, "妈妈");
    EXPECT_EQ(items[2].infoId, "");

    const auto status = RegisterStatusModel::initWithDictionary(json::parse(
        R"({"status": 2, "phone": "13800000000", "agent_name": "王", "agent_tel": "10086", "studentid": 55})"));
    EXPECT_EQ(status.status, "2");
    EXPECT_EQ(status.phone, "13800000000");
    EXPECT_EQ(status.agent_name, "王");
    EXPECT_EQ(status.agent_tel, "10086");
    EXPECT_EQ(status.studentid, "55");
    EXPECT_EQ(status.studentName, "");
}

class RegisterModelTest : public test::SandboxFixture {
  protected:
    void SetUp() override { RegisterModel::resetForTesting(); }
    void TearDown() override { RegisterModel::resetForTesting(); }
};

TEST_F(RegisterModelTest, OneRecordForTheRunStartingWithNoFlow) {
    EXPECT_EQ(&RegisterModel::shared(), &RegisterModel::shared());
    EXPECT_EQ(RegisterModel::shared().modelClass(), RegisterModel::None);
}

TEST_F(RegisterModelTest, ClearingChoicesKeepsWhoTheFlowIsAboutAndHowItStarted) {
    auto& model = RegisterModel::shared();
    model.setAccount("13800000001");
    model.setPassword("digest");
    model.setModelClass(RegisterModel::SelfServiceOpening);
    model.setCityId("c");
    model.setSchoolId("s");
    model.setSchoolName("school");
    model.setGradeId("g");
    model.setClassId("k");
    model.setClassName("class");
    model.setInfoId("i");

    model.clearChoices();

    EXPECT_EQ(model.account(), "13800000001");
    EXPECT_EQ(model.password(), "digest");
    EXPECT_EQ(model.modelClass(), RegisterModel::SelfServiceOpening);
    // The addresses can be taken because these getters return references. The seven fields listed
    // are the ones set above that clearing must empty.
    for (const auto* choice : {&model.cityId(), &model.schoolId(), &model.schoolName(), &model.gradeId(),
                               &model.classId(), &model.className(), &model.infoId()}) {
        EXPECT_EQ(*choice, "");
    }
}

TEST_F(RegisterModelTest, BillsTheFlowsOwnAccountElseTheLoginAccount) {
    os::UserDefaults::standard()->setObject("account", "13900000009");
    auto& model = RegisterModel::shared();
    // Has to run before setAccount: the fixture's reset leaves the record without a number, so the
    // stored login account is used until the flow has one of its own.
    EXPECT_EQ(model.accountToBill(), "13900000009");
    model.setAccount("13800000001");
    EXPECT_EQ(model.accountToBill(), "13800000001");
}

}  // namespace
}  // namespace lumesca
