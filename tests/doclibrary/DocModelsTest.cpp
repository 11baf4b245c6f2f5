/*
 * Checks how JSON replies become document rows and a category tree, with no server or UI involved.
 * Documents keep the order of the reply, and a reply without usable documents gives an empty list.
 * Categories are sorted by their keys, and a missing level is an empty optional rather than an
 * empty list.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "doclibrary/CategoryModel.h"
#include "doclibrary/DocModel.h"

namespace lumesca {
namespace {

TEST(DocModelTest, IconNamesFollowTheExactType) {
    // Matching is exact and case-sensitive: "doc", "xls", "pdf" and "txt" have their own icons,
    // while the other types here, "DOC" and "docx" among them, fall back to "ppticn".
    const std::pair<const char*, const char*> cases[] = {
        {"doc", "wordicn"}, {"xls", "exlsicn"}, {"pdf", "pdf"},    {"txt", "txt"},   {"DOC", "ppticn"},
        {"PDF", "ppticn"},  {"docx", "ppticn"}, {"ppt", "ppticn"}, {"pptx", "ppticn"}, {"", "ppticn"},
    };
    for (const auto& [type, icon] : cases) {
        DocModel model;
        model.type = type;
        model.encodeImageName();
        EXPECT_EQ(model.imageName, icon) << type;
    }
}

TEST(DocModelTest, SearchReplyGivesDocumentsInOrderWithNumbersAsText) {
    // is_sale and size are JSON numbers and have to come out as text, and the unknown key "extra"
    // must do no harm. The second document has no doc_ticket, which reads as an empty string.
    const auto reply = nlohmann::json::parse(R"({"status":{"code":0},"data":{"docinfo":[
        {"doc_id":"a1","title":"函数","type":"pdf","is_sale":1,"doc_ticket":"2","size":2097152,"extra":true},
        {"doc_id":"b2","title":"作文","type":"txt"}]}})");
    const auto documents = DocModel::parsingDataWithResult(reply);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0]->doc_id, "a1");
    EXPECT_EQ(documents[0]->is_sale, "1");
    EXPECT_EQ(documents[0]->doc_ticket, "2");
    EXPECT_EQ(documents[0]->size, "2097152");
    // The test does not call encodeImageName: parsing has already derived the icon from the type.
    EXPECT_EQ(documents[0]->imageName, "pdf");
    EXPECT_EQ(documents[1]->title, "作文");
    EXPECT_EQ(documents[1]->doc_ticket, "");
    EXPECT_EQ(documents[1]->imageName, "txt");

    // A missing, empty or mistyped list, and even a null reply, must give no documents and throw
    // nothing.
    for (const char* empty : {R"({})", R"({"data":{}})", R"({"data":{"docinfo":[]}})", R"(null)",
                              R"({"data":{"docinfo":"x"}})"}) {
        EXPECT_TRUE(DocModel::parsingDataWithResult(nlohmann::json::parse(empty)).empty()) << empty;
    }
}

// A missing list and an empty one both give no keys, so tests check has_value where the difference
// matters.
std::vector<std::string> categoryKeys(const std::optional<CategoryModel::List>& nodes) {
    std::vector<std::string> keys;
    for (const auto& node : nodes.value_or(CategoryModel::List{})) {
        keys.push_back(node->key);
    }
    return keys;
}

TEST(CategoryModelTest, KeysAreOrderedByTheNumberAfterTheirFirstCharacter) {
    // Text order would put s10 before s2; by number it follows s9, just as g11 follows g9. "sx"
    // has no number and comes last.
    const auto tree = nlohmann::json::parse(R"({"status":{"code":0},"data":{
        "s10":{"name":"英语"},"s2":{"name":"数学","grade":{"g9":{"name":"九年级"},"g11":{"name":"高二",
            "version":{"v3":{"name":"人教版"},"v1":{"name":"北师大版"}}}}},
        "s9":{"name":"语文","grade":{"g1":{"name":"一年级"}},"version":{"v1":{"name":"不读"}}},
        "sx":{"name":"其他"}}})");
    const auto subjects = CategoryModel::parsingDataWithResult(tree);
    EXPECT_EQ(categoryKeys(subjects), (std::vector<std::string>{"s2", "s9", "s10", "sx"}));
    ASSERT_TRUE(subjects.has_value());

    const auto& mathematics = *subjects->at(0);
    EXPECT_EQ(mathematics.name, "数学");
    EXPECT_EQ(categoryKeys(mathematics.categoryArray), (std::vector<std::string>{"g9", "g11"}));
    EXPECT_FALSE(mathematics.categoryArray->at(0)->categoryArray.has_value()) << "a grade without versions is a leaf";
    EXPECT_EQ(categoryKeys(mathematics.categoryArray->at(1)->categoryArray), (std::vector<std::string>{"v1", "v3"}));

    // "grade" wins over "version" in one object.
    EXPECT_EQ(categoryKeys(subjects->at(1)->categoryArray), std::vector<std::string>{"g1"});
    EXPECT_FALSE(subjects->at(2)->categoryArray.has_value());
    EXPECT_FALSE(CategoryModel::parsingDataWithResult(nlohmann::json::parse(R"({"name":"x"})")).has_value());
}

}  // namespace
}  // namespace lumesca
