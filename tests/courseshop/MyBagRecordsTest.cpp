/*
 * Checks how server JSON turns into the bag's records: subject groups, cart items, coupons, notes
 * and the history record made from a note. Each test passes literal JSON to a model's factory and
 * compares the resulting fields, with no screen or server involved. Parsing a cart item also has a
 * side effect, as its coupons are entered in the shared DisCountListModel registry, which the
 * tests then query by type and id.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "courseshop/KXDataModel.h"
#include "courseshop/MyBagRecords.h"

namespace lumesca {
namespace {

class MyBagRecordsTest : public ::testing::Test {
  protected:
    // The registry is one instance for the whole process, so it is emptied on both sides of a
    // test. Otherwise coupons parsed by one test could be found by the lookups of another.
    void SetUp() override { DisCountListModel::sharedInstance().removeAll(); }
    void TearDown() override { DisCountListModel::sharedInstance().removeAll(); }
};

// The amounts are yuan in text form. "discount_zc" is a fraction, 3.7, so a test can tell whether
// it is cut or rounded.
nlohmann::json coupon(const std::string& id, const std::string& type, const std::string& enough,
                      const std::string& reduce, int total = 5, int used = 0) {
    return {{"id", id},           {"name", "满减" + id},  {"type", type},      {"enough", enough},
            {"reduce", reduce},   {"total_count", total}, {"use_count", used}, {"discount_qel", 1},
            {"discount_yk", "2"}, {"discount_zc", 3.7}};
}

// One reply is read three times, and the kind decides which key supplies the items: "reslist" for
// cart and bought, "video_note" for notes. The lists of the other kinds stay empty.
TEST_F(MyBagRecordsTest, GroupsPickTheirItemsByKind) {
    // Ids and numbers come both bare and quoted, such as reid 7 and "8" or due 0.5 and price
    // "12.9", and the models have to accept either form. The second group has no item keys at all.
    const nlohmann::json reply = {
        {"result", "1"},
        {"list",
         {{{"reid", 7},
           {"retitle", "数学"},
           {"reslist",
            {{{"id", 31},
              {"title", "几何"},
              {"author", "王"},
              {"validity", "一年"},
              {"price", "12.9"},
              {"due", 0.5},
              {"bought_number", "12"},
              {"type", 2},
              {"video_path", "http://v/31"}}}},
           {"video_note", {{{"id", "41"}, {"title", "第一讲"}, {"typ", 3}, {"video_path", nullptr}}}}},
          {{"reid", "8"}, {"retitle", "语文"}}}}};

    const auto carts = SubjectModel::groupsOfReply(reply, SubjectModel::kCart);
    ASSERT_EQ(carts.size(), 2U);
    EXPECT_EQ(carts[0]->strSubId, "7");
    EXPECT_EQ(carts[0]->strSubName, "数学");
    ASSERT_EQ(carts[0]->carts.size(), 1U);
    const auto& item = *carts[0]->carts[0];
    EXPECT_EQ(item.strId, "31");
    EXPECT_EQ(item.nPrice, 1290);  // exact fen, never the whole yuan only
    // 0.5 yuan given as a JSON number is 50 fen, by the same conversion as the quoted price.
    EXPECT_EQ(item.nDue, 50);
    EXPECT_EQ(item.nBuyers, 12);
    EXPECT_FALSE(item.bChoose);
    // Without a "discountlist" key the map is absent, not present and empty.
    EXPECT_FALSE(item.dicDiscount);
    EXPECT_TRUE(carts[1]->carts.empty()) << "a group without its items key has none";
    EXPECT_TRUE(carts[0]->notes.empty());

    const auto bought = SubjectModel::groupsOfReply(reply, SubjectModel::kBought);
    ASSERT_EQ(bought[0]->boughts.size(), 1U);
    EXPECT_EQ(bought[0]->boughts[0]->strPath, "http://v/31");
    EXPECT_EQ(bought[0]->boughts[0]->nType, 2);

    const auto notes = SubjectModel::groupsOfReply(reply, SubjectModel::kNotes);
    ASSERT_EQ(notes[0]->notes.size(), 1U);
    EXPECT_EQ(notes[0]->notes[0]->nId, 41);
    EXPECT_EQ(notes[0]->notes[0]->nType, 3) << "the note's type key is \"typ\"";
    // A video_path of null counts as no video.
    EXPECT_FALSE(notes[0]->notes[0]->hasVideo());

    // Kind 9 selects no items, so the group counts 0 although both "reslist" and "video_note" are
    // filled.
    EXPECT_TRUE(SubjectModel::initWithDic_Type(reply["list"][0], 9)->itemCount() == 0);
    // A reply that is an array instead of an object gives no groups and does not throw.
    EXPECT_TRUE(SubjectModel::groupsOfReply(nlohmann::json::array(), SubjectModel::kCart).empty());
}

// The name is the note's title, a space and the group's "retitle". That keeps two notes both
// titled 第一讲 apart when they belong to different subjects.
TEST_F(MyBagRecordsTest, EveryNoteCarriesItsSubjectName) {
    const nlohmann::json reply = {
        {"list",
         {{{"retitle", "数学"}, {"video_note", {{{"title", "第一讲"}}}}},
          {{"retitle", "物理"}, {"video_note", {{{"title", "第一讲"}}, {{"title", "第二讲"}}}}}}}};
    const auto groups = SubjectModel::groupsOfReply(reply, SubjectModel::kNotes);
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0]->notes[0]->strName, "第一讲 数学");
    EXPECT_EQ(groups[1]->notes[0]->strName, "第一讲 物理");
    EXPECT_EQ(groups[1]->notes[1]->strName, "第二讲 物理");
}

// A coupon lands in two places with different rules. The item maps each type to one coupon id, so
// b displaces a there, while the registry is keyed by type and id and keeps both.
TEST_F(MyBagRecordsTest, CouponsEnterTheItemAndTheRegistry) {
    auto& registry = DisCountListModel::sharedInstance();
    const auto item = CartModel::initWithDic(
        {{"id", 1},
         {"discountlist",
          {coupon("a", "1", "100", "20"), coupon("b", "1", "50.5", "5.25"), coupon("c", "2", "0", "1")}}});
    ASSERT_TRUE(item->dicDiscount);
    EXPECT_EQ(item->dicDiscount->at("1"), "b") << "the later coupon of a type wins in the item";
    EXPECT_EQ(item->dicDiscount->at("2"), "c");
    ASSERT_TRUE(registry.GetDiscount_withId("1", "a"));
    const auto second = registry.GetDiscount_withId("1", "b");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->nEnough, 5050);
    EXPECT_EQ(second->nReduce, 525);
    // 3.7 becomes 3: this field drops its fraction, unlike the amounts, which are rounded to the
    // nearest fen.
    EXPECT_EQ(second->nDisZc, 3);
    EXPECT_EQ(registry.GetDiscountList("2")->size(), 1U);
    // A type without coupons gives a null list, not an empty one, so callers have to check before
    // they use it.
    EXPECT_EQ(registry.GetDiscountList("3"), nullptr);
    EXPECT_EQ(registry.GetDiscount_withId("1", "z"), nullptr);

    // This is another item, id 2, with the same coupon type and id. The registry is shared by the
    // items, so its entry for a now shows 4 uses.
    CartModel::initWithDic({{"id", 2}, {"discountlist", {coupon("a", "1", "100", "20", 5, 4)}}});
    EXPECT_EQ(registry.GetDiscount_withId("1", "a")->nUseCount, 4) << "a later reply replaces the coupon";

    // An empty "discountlist" leaves the map absent, just as a missing key does.
    EXPECT_FALSE(CartModel::initWithDic({{"id", 3}, {"discountlist", nlohmann::json::array()}})->dicDiscount);
}

// Price, due, enough and reduce share one conversion, so each case is sent through all four
// fields.
TEST_F(MyBagRecordsTest, EveryAmountIsTheNumberItStartsWithToTheNearestFen) {
    struct Case {
        nlohmann::json amount;
        std::int64_t fen;
    };
    // Halves of a fen go up: "12.345" is 1234.5 fen and gives 1235, and "0.125" is 12.5 fen and
    // gives 13, where rounding to even would give 12. Text after the number is ignored, text
    // without a leading number gives 0, negative amounts are held at 0, and an amount too large
    // for the type is held at INT64_MAX.
    const Case cases[] = {
        {"12.5", 1250}, {"12.345", 1235},
        {" 12", 1200},  {"12 ", 1200},
        {"12元", 1200}, {"0.005", 1},
        {"0.125", 13},  {12.345, 1235},
        {3, 300},       {"", 0},
        {"abc", 0},     {nullptr, 0},
        {"-12", 0},  // nothing in the bag costs less than nothing
        {-0.5, 0},      {"99999999999999999999999", INT64_MAX},
    };
    for (const auto& entry : cases) {
        // Each round reuses coupon type "1" and id "c". The lookup below sees this round's amounts
        // because a later coupon replaces the stored one.
        const auto item = CartModel::initWithDic(
            {{"id", 1},
             {"price", entry.amount},
             {"due", entry.amount},
             {"discountlist",
              {{{"id", "c"}, {"type", "1"}, {"enough", entry.amount}, {"reduce", entry.amount}}}}});
        EXPECT_EQ(item->nPrice, entry.fen) << entry.amount.dump();
        EXPECT_EQ(item->nDue, entry.fen) << entry.amount.dump();
        const auto coupon = DisCountListModel::sharedInstance().GetDiscount_withId("1", "c");
        ASSERT_TRUE(coupon);
        EXPECT_EQ(coupon->nEnough, entry.fen) << entry.amount.dump();
        EXPECT_EQ(coupon->nReduce, entry.fen) << entry.amount.dump();
    }
    EXPECT_EQ(CartModel::initWithDic({{"id", 2}})->nDue, 0) << "an item without a price";
}

// The note is parsed alone, outside a subject group, so its title stays 第一讲 with no subject name
// added, and the record takes it over as it is.
TEST_F(MyBagRecordsTest, ANoteBecomesAHistoryRecordOfItsResource) {
    const auto note = NotesModel::initWithDic({{"id", 41},
                                               {"title", "第一讲"},
                                               {"video_path", "http://v/41.flv"},
                                               {"combo", 9},
                                               {"parentid", 40},
                                               {"pic_path", "http://i/41.jpg"},
                                               {"res_author", "李"}});
    const auto record = KXDataModel::swichHistoryWithNotesModel(*note);
    EXPECT_EQ(record->resId, 41);
    EXPECT_EQ(record->title, "第一讲");
    EXPECT_EQ(record->author, "李");
    EXPECT_EQ(record->combo, 9);
    EXPECT_EQ(record->parentid, 40);
    EXPECT_EQ(record->video_path, "http://v/41.flv");
    EXPECT_EQ(record->pic_path, "http://i/41.jpg");

    // Null, an empty string and, below, a missing key all have to mean "no video".
    for (const auto& path : {nlohmann::json(nullptr), nlohmann::json("")}) {
        EXPECT_FALSE(NotesModel::initWithDic({{"id", 1}, {"video_path", path}})->hasVideo()) << path.dump();
    }
    EXPECT_FALSE(NotesModel::initWithDic({{"id", 1}})->hasVideo());
}

}  // namespace
}  // namespace lumesca
