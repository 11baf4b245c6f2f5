/*
 * Turns the JSON of the three lists into records. groupsOfReply walks the reply's "list",
 * initWithDic_Type picks the item array that fits the kind, and each record reads its own fields
 * through the small readers at the top, which give a default for a missing key instead of failing.
 * Decoding a cart has a side effect: its coupons go into the shared DisCountListModel, while the
 * items keep only coupon types and ids. That registry must therefore be emptied before a new cart
 * is decoded, not after.
 */
#include "courseshop/MyBagRecords.h"

#include <nlohmann/json.hpp>

#include "foundation/Log.h"
#include "foundation/Money.h"
#include "platform/os/KeyValueCoercion.h"

namespace lumesca {
namespace {

// A missing key and a value that does not convert both give 0, so a caller cannot tell them from a
// real 0. Fields where the difference matters go through myBagOptionalInteger.
std::int64_t myBagInteger(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? 0 : os::integerFromValue(*found).value_or(0);
}

// Null is tested before the conversion, so it counts as absent just like a missing key. The ||
// binds tighter than the ?:, which makes both cases take the nullopt branch.
std::optional<std::int64_t> myBagOptionalInteger(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() || found->is_null() ? std::nullopt : os::integerFromValue(*found);
}

std::optional<std::string> myBagOptionalText(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() || found->is_null() ? std::nullopt : os::textFromValue(*found);
}

// Missing, null and unconvertible values all become the empty string; use myBagOptionalText where
// absence has to stay visible.
std::string myBagText(const nlohmann::json& dictionary, const char* key) {
    return myBagOptionalText(dictionary, key).value_or("");
}

// An amount the reply gives as decimal yuan, read as the number its text starts with and rounded to the
// fen, so "12元" or "12.345" costs what the payment page charges rather than nothing. Only an amount with no
// number at all is 0. No price, threshold or reduction is below nothing: a negative one is 0 too, so
// choosing an item never lowers the total.
std::int64_t myBagFen(const nlohmann::json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    // A missing amount gives 0 silently; the warning below is for an amount that is present but
    // unusable.
    if (found == dictionary.end()) {
        return 0;
    }
    const auto fen = Money::fenFromLeadingYuanValue(*found);
    if (!fen || *fen < 0) {
        LOG_WARN("my bag amount {} is no price: {}, counted as 0", key, found->dump());
        return 0;
    }
    return *fen;
}

// Record can be any type whose static initWithDic returns a shared pointer. Entries that are not
// objects are skipped, so positions in the result may differ from those in the array: an object, a
// null and another object give two records. Anything but an array gives an empty list.
template <class Record>
std::vector<std::shared_ptr<Record>> myBagItems(const nlohmann::json& items) {
    std::vector<std::shared_ptr<Record>> records;
    if (!items.is_array()) {
        return records;
    }
    for (const auto& entry : items) {
        if (entry.is_object()) {
            records.push_back(Record::initWithDic(entry));
        }
    }
    return records;
}

// Returns a reference to avoid copying whole item arrays. It points into `dictionary`, which must
// outlive it, or to the static null, which callers then treat as "not an array".
const nlohmann::json& myBagMember(const nlohmann::json& dictionary, const char* key) {
    static const nlohmann::json none;
    if (!dictionary.is_object()) {
        return none;
    }
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? none : *found;
}

}  // namespace

// Amounts and counts take different readers: an "enough" of "100" becomes 10000 fen, while a
// "total_count" of 100 stays 100.
DisCountModel::Ptr DisCountModel::initWithDic(const nlohmann::json& dictionary) {
    auto coupon = std::make_shared<DisCountModel>();
    coupon->strId = myBagText(dictionary, "id");
    coupon->strName = myBagText(dictionary, "name");
    coupon->strType = myBagText(dictionary, "type");
    coupon->nDisQel = myBagInteger(dictionary, "discount_qel");
    coupon->nDisYk = myBagInteger(dictionary, "discount_yk");
    coupon->nDisZc = myBagInteger(dictionary, "discount_zc");
    coupon->nEnough = myBagFen(dictionary, "enough");
    coupon->nReduce = myBagFen(dictionary, "reduce");
    coupon->nTotalCount = myBagInteger(dictionary, "total_count");
    coupon->nUseCount = myBagInteger(dictionary, "use_count");
    return coupon;
}

DisCountListModel& DisCountListModel::sharedInstance() {
    // Created on the first call and kept until the program ends. It shares ownership of the
    // coupons, so they outlive the cart items that listed them until removeAll.
    static DisCountListModel registry;
    return registry;
}

void DisCountListModel::addDiscount(const DisCountModel::Ptr& discount) {
    // A coupon with the same type and id replaces the earlier one, so several items listing one
    // coupon all resolve to the copy decoded last.
    dicDisCount[discount->strType][discount->strId] = discount;
}

void DisCountListModel::removeAll() {
    dicDisCount.clear();
}

// Looks up with find, since operator[] would add an empty entry for an unknown type. The pointer
// leads into the registry: adding coupons leaves it valid, but removeAll makes it dangle.
const DisCountListModel::CouponsById* DisCountListModel::GetDiscountList(const std::string& type) const {
    const auto found = dicDisCount.find(type);
    return found == dicDisCount.end() ? nullptr : &found->second;
}

// Null means that either the type or the id is unknown.
DisCountModel::Ptr DisCountListModel::GetDiscount_withId(const std::string& type,
                                                         const std::string& couponId) const {
    const auto* coupons = GetDiscountList(type);
    if (!coupons) {
        return nullptr;
    }
    const auto found = coupons->find(couponId);
    return found == coupons->end() ? nullptr : found->second;
}

CartModel::Ptr CartModel::initWithDic(const nlohmann::json& dictionary) {
    auto item = std::make_shared<CartModel>();
    item->strId = myBagText(dictionary, "id");
    item->strName = myBagText(dictionary, "title");
    item->strAuthor = myBagText(dictionary, "author");
    item->strPicPath = myBagText(dictionary, "pic_path");
    item->strValidity = myBagText(dictionary, "validity");
    item->nPrice = myBagFen(dictionary, "price");
    item->nDue = myBagFen(dictionary, "due");
    item->nBuyers = myBagInteger(dictionary, "bought_number");
    item->nType = myBagInteger(dictionary, "type");
    // An item keeps one coupon id per type. If it lists ids "7" and "9", both of type "1",
    // dicDiscount ends with "1" leading to "9", while the registry holds both coupons.
    for (const auto& coupon : myBagItems<DisCountModel>(myBagMember(dictionary, "discountlist"))) {
        if (!item->dicDiscount) {
            item->dicDiscount.emplace();
        }
        (*item->dicDiscount)[coupon->strType] = coupon->strId;
        DisCountListModel::sharedInstance().addDiscount(coupon);
    }
    return item;
}

BoughtModel::Ptr BoughtModel::initWithDic(const nlohmann::json& dictionary) {
    auto item = std::make_shared<BoughtModel>();
    item->strId = myBagText(dictionary, "id");
    item->strName = myBagText(dictionary, "title");
    item->strAuthor = myBagText(dictionary, "author");
    item->strPicPath = myBagText(dictionary, "pic_path");
    item->strValidity = myBagText(dictionary, "validity");
    item->strPath = myBagText(dictionary, "video_path");
    item->nType = myBagInteger(dictionary, "type");
    return item;
}

NotesModel::Ptr NotesModel::initWithDic(const nlohmann::json& dictionary) {
    auto note = std::make_shared<NotesModel>();
    note->nId = myBagInteger(dictionary, "id");
    note->strName = myBagText(dictionary, "title");
    note->strDate = myBagText(dictionary, "date");
    note->strNote = myBagText(dictionary, "content");
    // The optional readers keep "not sent" apart from an empty text or a 0 for this field and the
    // optional ones below.
    note->strPath = myBagOptionalText(dictionary, "video_path");
    // Notes carry their type under "typ", whereas cart and bought items use "type".
    note->nType = myBagInteger(dictionary, "typ");
    note->nCombo = myBagOptionalInteger(dictionary, "combo");
    note->nParentid = myBagOptionalInteger(dictionary, "parentid");
    note->strPic_path = myBagOptionalText(dictionary, "pic_path");
    note->strRes_author = myBagOptionalText(dictionary, "res_author");
    return note;
}

SubjectModel::Ptr SubjectModel::initWithDic_Type(const nlohmann::json& group, int kind) {
    auto subject = std::make_shared<SubjectModel>();
    // The id and name must be set before the items are parsed, because ParseNote appends
    // strSubName to each note's title.
    subject->strSubId = myBagText(group, "reid");
    subject->strSubName = myBagText(group, "retitle");
    switch (kind) {
        case kCart:
            subject->ParseCart(myBagMember(group, "reslist"));
            break;
        case kBought:
            subject->ParseBought(myBagMember(group, "reslist"));
            break;
        case kNotes:
            subject->ParseNote(myBagMember(group, "video_note"));
            break;
        default:
            break;
    }
    return subject;
}

std::vector<SubjectModel::Ptr> SubjectModel::groupsOfReply(const nlohmann::json& reply, int kind) {
    std::vector<Ptr> groups;
    const auto& list = myBagMember(reply, "list");
    if (!list.is_array()) {
        return groups;
    }
    for (const auto& group : list) {
        // Only entries that are not objects are dropped. A group whose item array is missing or
        // empty is still added, with an itemCount of 0, and so gets its own section.
        if (group.is_object()) {
            groups.push_back(initWithDic_Type(group, kind));
        }
    }
    return groups;
}

void SubjectModel::ParseCart(const nlohmann::json& items) {
    carts = myBagItems<CartModel>(items);
}

void SubjectModel::ParseBought(const nlohmann::json& items) {
    boughts = myBagItems<BoughtModel>(items);
}

void SubjectModel::ParseNote(const nlohmann::json& items) {
    notes = myBagItems<NotesModel>(items);
    for (const auto& note : notes) {
        // A note titled "Lesson 1" in the group "Maths" becomes "Lesson 1 Maths". The notes were
        // made afresh just above, so parsing again does not add the name twice.
        note->strName = note->strName + " " + strSubName;
    }
}

}  // namespace lumesca
