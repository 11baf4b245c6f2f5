/*
 * Checks how models are turned into JSON. A model lists its properties through
 * vtre_declaredProperties, and vtre_dictionaryFromModel converts each of them by kind, going down
 * into nested models, lists and dictionaries. vtre_idFromObject starts from a single object
 * instead and gives null unless that object is a list or a dictionary.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vtrexpress/VTREModelToDictionary.h"

namespace vtre {
namespace {

using nlohmann::json;

class School : public VTREModel {
  public:
    std::vector<VTREProperty> vtre_declaredProperties() const override {
        return {{"name", json("实验小学")}, {"classes", json(12)}};
    }
};

// Holds two kinds of nothing that convert differently: nickname is an empty VTREObject and becomes
// null, while marker is a JSON null and becomes an empty object. The nulls inside subjects and
// extra follow marker.
class Teacher : public VTREModel {
  public:
    std::vector<VTREProperty> vtre_declaredProperties() const override {
        return {
            {"name", json("王老师")},
            {"age", json(41)},
            {"nickname", VTREObject()},
            {"retired", json(false)},
            {"marker", json(nullptr)},
            {"school", VTREObject(std::make_shared<School>())},
            {"subjects",
             VTREObject::list({json("语文"), json(nullptr), VTREObject(std::make_shared<School>()),
                               json::array({1, nullptr})})},
            {"extra", json{{"room", "3-2"}, {"none", nullptr}}},
            {"empty", json::array()},
        };
    }
};

// A subclass lists only what it declares itself.
class HeadTeacher : public Teacher {
  public:
    std::vector<VTREProperty> vtre_declaredProperties() const override { return {{"office", json("101")}}; }
};

// Each reading makes a new, deeper link: a chain without end.
class EndlessChain : public VTREModel {
  public:
    // The next link is made only when this is called, so creating one object does not recurse; it
    // is the conversion that would never end.
    std::vector<VTREProperty> vtre_declaredProperties() const override {
        return {{"next", VTREObject(std::make_shared<EndlessChain>())}};
    }
};

TEST(VTREModelToDictionaryTest, EachDeclaredPropertyIsConvertedByItsKind) {
    const json school = {{"name", "实验小学"}, {"classes", 12}};
    EXPECT_EQ(
        vtre_dictionaryFromModel(Teacher()),
        (json{{"name", "王老师"},
              {"age", 41},
              {"nickname", nullptr},
              {"retired", false},
              {"marker", json::object()},
              {"school", school},
              {"subjects", json::array({"语文", json::object(), school, json::array({1, json::object()})})},
              {"extra", {{"room", "3-2"}, {"none", json::object()}}},
              {"empty", json::array()}}));
    // The override replaces the inherited list and the conversion does not climb to the base
    // class, so none of Teacher's nine properties appear.
    EXPECT_EQ(vtre_dictionaryFromModel(HeadTeacher()), (json{{"office", "101"}}));
}

TEST(VTREModelToDictionaryTest, IdFromObjectConvertsOnlyListsAndDictionaries) {
    // A model on its own gives null, yet the same model inside a list becomes its dictionary. The
    // empty VTREObject under "b" becomes an empty object here, whereas as a declared property it
    // becomes null.
    const struct {
        const char* what;
        VTREObject object;
        json converted;
    } cases[] = {
        {"a list", VTREObject::list({json(1), VTREObject(std::make_shared<School>())}),
         json::array({1, {{"name", "实验小学"}, {"classes", 12}}})},
        {"a dictionary", VTREObject::dictionary({{"a", json("x")}, {"b", VTREObject()}}),
         json{{"a", "x"}, {"b", json::object()}}},
        {"an empty list", VTREObject::list({}), json::array()},
        {"an empty dictionary", json::object(), json::object()},
        {"a text", json("text"), nullptr},
        {"a number", json(7), nullptr},
        {"nothing", VTREObject(), nullptr},
        {"a model", VTREObject(std::make_shared<School>()), nullptr},
    };
    for (const auto& [what, object, converted] : cases) {
        EXPECT_EQ(vtre_idFromObject(object), converted) << what;
    }
}

TEST(VTREModelToDictionaryTest, AModelWithoutEndStopsAtTheNestingBound) {
    json converted = vtre_dictionaryFromModel(EndlessChain());
    int depth = 0;
    // Follows "next" down to the null that the conversion leaves at its bound, counting the links
    // on the way. The exact bound is left open; it only has to allow more than 10 levels.
    while (converted.is_object()) {
        // The library's assignment takes its operand by value, so the child is copied before the
        // parent that holds it is released.
        converted = converted.at("next");
        ++depth;
    }
    EXPECT_TRUE(converted.is_null());
    EXPECT_GT(depth, 10);
}

}  // namespace
}  // namespace vtre
