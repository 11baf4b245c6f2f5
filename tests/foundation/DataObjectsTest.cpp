/*
 * Checks how decoders built on DataBaseModel, and the advertisement, comment and question records,
 * fill their fields from JSON maps. A sample decoder exercises the shared text and list helpers,
 * then each real record is decoded from a small literal map. The rule running through the cases is
 * that a map overwrites the decoded fields, with missing ones becoming empty, while the base
 * decoder and the advertisement record ignore anything that is not a map.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/CommentEntity.h"
#include "foundation/DataBaseModel.h"
#include "foundation/QuestionEntity.h"
#include "foundation/RollAdsDataDTO.h"

namespace lumesca {
namespace {

using nlohmann::json;

// A decoder written the way the features write theirs.
class SampleArticle : public DataBaseModel {
  public:
    // Returns before touching a field when the value is not a map. Past that check each field is
    // assigned, so a missing key replaces the old value with an empty text instead of keeping it.
    void encodeFromDictionary(const json& dictionary) override {
        if (!dictionary.is_object()) {
            return;
        }
        articleId = textForKey(dictionary, "id");
        title = textForKey(dictionary, "title");
        url = textForKey(dictionary, "url");
        // The elements are SampleArticle objects too, so one call decodes a whole tree of nested
        // maps.
        decodeList(dictionary, "related", related);
    }

    // A starting value that no decoding here produces, which lets the tests tell a field left
    // alone ("unset") from one decoded as empty ("").
    std::string articleId = "unset";
    std::string title = "unset";
    std::string url = "unset";
    std::vector<std::shared_ptr<SampleArticle>> related;
};

TEST(DataBaseModelTest, NumbersBecomeTextAndNullOrMissingBecomeEmpty) {
    SampleArticle article;
    article.encodeFromDictionary(json::parse(R"({"id": 7, "title": null, "unknown": "ignored"})"));
    EXPECT_EQ(article.articleId, "7");
    EXPECT_EQ(article.title, "");
    EXPECT_EQ(article.url, "");
    EXPECT_TRUE(article.related.empty());
}

TEST(DataBaseModelTest, NestedListsDecodeInOrder) {
    SampleArticle article;
    article.encodeFromDictionary(json::parse(R"({"related": [{"id": "a"}, {"id": 2.5}]})"));
    ASSERT_EQ(article.related.size(), 2u);
    EXPECT_EQ(article.related[0]->articleId, "a");
    EXPECT_EQ(article.related[1]->articleId, "2.5");

    SampleArticle empty;
    empty.encodeFromDictionary(json::parse(R"({"related": []})"));
    EXPECT_TRUE(empty.related.empty());
    SampleArticle notAList;
    // A single map where a list belongs is not taken as a list of one.
    notAList.encodeFromDictionary(json::parse(R"({"related": {"id": "a"}})"));
    EXPECT_TRUE(notAList.related.empty());

    SampleArticle mixed;
    // Positions are not kept when elements are dropped: "c" is third in the source and first in
    // the result.
    mixed.encodeFromDictionary(json::parse(R"({"related": [null, "b", {"id": "c"}, [], 4]})"));
    ASSERT_EQ(mixed.related.size(), 1u) << "elements that are not maps are left out";
    EXPECT_EQ(mixed.related[0]->articleId, "c");
}

TEST(DataBaseModelTest, SomethingOtherThanAMapLeavesTheObjectAsCreated) {
    // The middle value is a list with a map inside, which still does not count as a map.
    for (const json& notAMap : {json(nullptr), json::array({json::object()}), json("id")}) {
        SampleArticle article;
        article.encodeFromDictionary(notAMap);
        EXPECT_EQ(article.articleId, "unset");
        EXPECT_EQ(article.url, "unset");
    }
}

TEST(RollAdsDataDTOTest, DecodesEveryFieldAsText) {
    RollAdsDataDTO ad;
    // The record's names differ from the keys: "id" fills adsId and "title" fills adsTitle, while
    // "iscut_screen" and "ads_icon" keep theirs. Numbers arrive as text, so -1 is read as "-1",
    // and the absent share_url ends up empty.
    ad.encodeFromDictionary(json::parse(R"({
        "id": 42, "action": "activity", "position": 16, "url": "http://x/a.png", "monitorParam": "1",
        "title": "春季", "iscut_screen": -1, "ads_icon": "http://x/i.png"
    })"));
    EXPECT_EQ(ad.adsId, "42");
    EXPECT_EQ(ad.adsAction, "activity");
    EXPECT_EQ(ad.adsPosition, "16");
    EXPECT_EQ(ad.adsUrl, "http://x/a.png");
    EXPECT_EQ(ad.monitorParam, "1");
    EXPECT_EQ(ad.adsTitle, "春季");
    EXPECT_EQ(ad.iscut_screen, "-1");
    EXPECT_EQ(ad.ads_icon, "http://x/i.png");
    EXPECT_EQ(ad.share_url, "");
}

TEST(RollAdsDataDTOTest, AbsentMapLeavesTheRecordUnchanged) {
    RollAdsDataDTO ad;
    // Set before decoding, because a null reply must not blank a record that other code has
    // already filled.
    ad.adsTitle = "filled by the home page";
    ad.encodeFromDictionary(json(nullptr));
    EXPECT_EQ(ad.adsTitle, "filled by the home page");
}

TEST(CommentEntityTest, TimeComesFromTheMisspelledKey) {
    CommentEntity comment;
    comment.setEntityWithDict(json::parse(R"({"msgcontent": "好", "msgid": 9, "craatetime": "2016-05-04"})"));
    EXPECT_EQ(comment.msgcontent, "好");
    EXPECT_EQ(comment.msgid, "9");
    EXPECT_EQ(comment.msgtime, "2016-05-04");

    CommentEntity spelledRight;
    // A map carrying the field's own name instead of "craatetime" leaves the time empty; there is
    // no second key to fall back on.
    spelledRight.setEntityWithDict(json::parse(R"({"msgtime": "2016-05-04"})"));
    EXPECT_EQ(spelledRight.msgtime, "");
}

TEST(QuestionEntityTest, TypeIsAnIntegerAndTitleComesFromTitle) {
    QuestionEntity question;
    // The conversions run in opposite directions: the text "3" becomes the integer 3, while the
    // integer 2 becomes the text "2". The options stay a JSON list, and myanswer, which the map
    // does not carry, is empty.
    question.setEntityWithDict(
        json::parse(R"({"type": "3", "title": "1+1=?", "options": ["1", "2"], "answer": 2})"));
    EXPECT_EQ(question.questionType, 3);
    EXPECT_EQ(question.titleStr, "1+1=?");
    EXPECT_EQ(question.options, json::parse(R"(["1", "2"])"));
    EXPECT_EQ(question.answer, "2");
    EXPECT_EQ(question.myanswer, "");
}

}  // namespace
}  // namespace lumesca
