/*
 * Checks how a server dictionary becomes the profile record. Each test decodes JSON into a fresh
 * model and compares its fields, which are text apart from the list of children. The inputs mix
 * text, numbers, nulls and values of the wrong kind, because the decoder must turn them into text,
 * empty fields or skipped entries without failing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "profile/PersonalDetailModel.h"

namespace lumesca {
namespace {

PersonalDetailModel decoded(const nlohmann::json& data) {
    PersonalDetailModel model;
    model.encodeFromDictionary(data);
    return model;
}

TEST(PersonalDetailModel, DecodesTheUserAndTheirChildrenInOrder) {
    // Several values are awkward on purpose: the phone, the sex, the first child's id and the
    // school id are numbers, the audit field is null, one list entry is plain text and one
    // studentExtend is not a map.
    const auto model = decoded({
        {"accountID", "13800000000"},
        {"auditStatus", "2"},
        {"usertype", "1"},
        {"brith", "1985-06-01"},
        {"birthday", "1990-01-01"},
        {"email", "li@example.cn"},
        {"name", "李明"},
        {"sex", 1},
        {"useravatar", "http://img/avatar.jpg"},
        {"ruf_auditStatus", nullptr},
        {"phone", 13800000000},
        {"students",
         {{{"id", 1024},
           {"name", "小明"},
           {"picture", "http://img/1024.jpg"},
           {"studentExtend",
            {{"eductionalystme", "六三制"},
             {"gradeType", "2"},
             {"gradename", "三年级"},
             {"schoolName", "实验小学"},
             {"schoolId", 88}}}},
          {{"id", "2048"}, {"name", "小红"}},
          "not a child",
          {{"id", "4096"}, {"studentExtend", "not a map"}}}},
    });

    EXPECT_EQ(model.accountID, "13800000000");
    EXPECT_EQ(model.auditStatus, "2");
    EXPECT_EQ(model.userType, "教师");
    EXPECT_EQ(model.birthday, "1985-06-01");  // read from "brith" only
    EXPECT_EQ(model.email, "li@example.cn");
    EXPECT_EQ(model.name, "李明");
    EXPECT_EQ(model.sex, "男");
    EXPECT_EQ(model.userAvatar, "http://img/avatar.jpg");
    EXPECT_EQ(model.ruf_auditStatus, "");
    EXPECT_EQ(model.userPhone, "13800000000");

    // Four entries give three children. The plain text is skipped and the others close up in
    // order, so the child with id "4096" moves from place 3 to place 2.
    ASSERT_EQ(model.childrenListArr.size(), 3u);
    const auto& first = *model.childrenListArr[0];
    EXPECT_EQ(first.childrenId, "1024");
    EXPECT_EQ(first.childrenName, "小明");
    EXPECT_EQ(first.childrenPicture, "http://img/1024.jpg");
    EXPECT_EQ(first.educationSystem, "六三制");
    EXPECT_EQ(first.gradeType, "2");
    EXPECT_EQ(first.gradename, "三年级");
    EXPECT_EQ(first.schoolName, "实验小学");
    EXPECT_EQ(first.schoolId, "88");

    // One child has no studentExtend and the other has one that is not a map; both must end up
    // with empty school fields and still be kept.
    for (const auto& child : {model.childrenListArr[1], model.childrenListArr[2]}) {
        SCOPED_TRACE(child->childrenId);
        EXPECT_EQ(child->childrenPicture, "");
        EXPECT_EQ(child->educationSystem, "");
        EXPECT_EQ(child->gradeType, "");
        EXPECT_EQ(child->gradename, "");
        EXPECT_EQ(child->schoolName, "");
        EXPECT_EQ(child->schoolId, "");
    }
    EXPECT_EQ(model.childrenListArr[1]->childrenName, "小红");
    EXPECT_EQ(model.childrenListArr[2]->childrenId, "4096");
}

TEST(PersonalDetailModel, RoleAndSexBecomeTheWordsShown) {
    // One code is given to both fields, so each row shows how the two rules differ for the same
    // value.
    struct Case {
        nlohmann::json code;
        const char* role;
        const char* sex;
    };
    // The match is on the exact text, after a number has become text: 3 counts as "3", but " 3"
    // and "03" do not. For the role, "3" is 家长 and the other codes with text are 教师. For the sex,
    // "1" is 男 and the others with text are 女. Empty text, null and a list give an empty word
    // instead of falling into those defaults.
    const std::vector<Case> cases{
        {"1", "教师", "男"},
        {1, "教师", "男"},
        {"3", "家长", "女"},
        {3, "家长", "女"},
        {"2", "教师", "女"},
        {"0", "教师", "女"},
        {" 3", "教师", "女"},
        {"03", "教师", "女"},
        {"", "", ""},
        {nullptr, "", ""},
        {nlohmann::json::array({3}), "", ""},
    };
    for (const auto& c : cases) {
        const auto model = decoded({{"usertype", c.code}, {"sex", c.code}});
        EXPECT_EQ(model.userType, c.role) << c.code.dump();
        EXPECT_EQ(model.sex, c.sex) << c.code.dump();
    }
    // A missing key must give the same empty words as a null.
    const auto missing = decoded(nlohmann::json::object());
    EXPECT_EQ(missing.userType, "");
    EXPECT_EQ(missing.sex, "");
}

TEST(PersonalDetailModel, ChildrenThatAreNotAListGiveAnEmptyList) {
    // A single child given as a map is not taken for a list of one.
    for (const auto& students : {nlohmann::json(), nlohmann::json::object({{"id", "1"}}),
                                 nlohmann::json("1,2"), nlohmann::json::array()}) {
        EXPECT_TRUE(decoded({{"name", "李明"}, {"students", students}}).childrenListArr.empty())
            << students.dump();
    }
}

TEST(PersonalDetailModel, NoDictionaryLeavesAFreshRecordUntouched) {
    // A list that holds a map is not unwrapped, so the name "x" must not reach the record.
    for (const auto& notAMap :
         {nlohmann::json(), nlohmann::json("data"), nlohmann::json::array({{{"name", "x"}}})}) {
        const auto model = decoded(notAMap);
        EXPECT_EQ(model.name, "") << notAMap.dump();
        EXPECT_EQ(model.userType, "");
        EXPECT_TRUE(model.childrenListArr.empty());
    }
}

}  // namespace
}  // namespace lumesca
