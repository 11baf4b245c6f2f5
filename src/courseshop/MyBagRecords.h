#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// The records of the three my-bag lists: the cart, the bought resources and the notes, each a list of
// subject groups rebuilt from every reply. Amounts are whole fen: the number the reply's decimal yuan starts
// with, rounded to the nearest fen (half away from zero), never below 0.
// Made and read on the main thread.

// One discount coupon of a cart item.
class DisCountModel {
  public:
    using Ptr = std::shared_ptr<DisCountModel>;

    std::string strId;
    std::string strName;
    std::string strType;
    std::int64_t nDisQel = 0;
    std::int64_t nDisYk = 0;
    std::int64_t nDisZc = 0;
    std::int64_t nEnough = 0;  // fen
    std::int64_t nReduce = 0;  // fen
    std::int64_t nTotalCount = 0;
    std::int64_t nUseCount = 0;

    static Ptr initWithDic(const nlohmann::json& dictionary);
};

// The coupons of the current cart by type, then by id. The cart empties it before it decodes a good reply,
// so coupons of an earlier cart, or of an earlier user, never count again.
class DisCountListModel {
  public:
    using CouponsById = std::map<std::string, DisCountModel::Ptr>;

    static DisCountListModel& sharedInstance();

    void addDiscount(const DisCountModel::Ptr& discount);
    void removeAll();
    const CouponsById* GetDiscountList(const std::string& type) const;
    DisCountModel::Ptr GetDiscount_withId(const std::string& type, const std::string& couponId) const;

    std::map<std::string, CouponsById> dicDisCount;

  private:
    DisCountListModel() = default;
};

// One resource of the cart.
class CartModel {
  public:
    using Ptr = std::shared_ptr<CartModel>;

    std::string strId;
    std::string strName;
    std::string strAuthor;
    std::string strPicPath;
    std::string strValidity;
    std::int64_t nPrice = 0;  // fen
    std::int64_t nDue = 0;    // fen
    std::int64_t nBuyers = 0;
    std::int64_t nType = 0;
    // Coupon type to coupon id; absent when the item lists no coupon.
    std::optional<std::map<std::string, std::string>> dicDiscount;
    bool bChoose = false;

    // Also enters each listed coupon in the registry.
    static Ptr initWithDic(const nlohmann::json& dictionary);
};

// One bought resource.
class BoughtModel {
  public:
    using Ptr = std::shared_ptr<BoughtModel>;

    std::string strId;
    std::string strName;
    std::string strAuthor;
    std::string strPicPath;
    std::string strValidity;
    std::string strPath;
    std::int64_t nType = 0;

    static Ptr initWithDic(const nlohmann::json& dictionary);
};

// One note on a course video.
class NotesModel {
  public:
    using Ptr = std::shared_ptr<NotesModel>;

    std::int64_t nId = 0;
    std::string strName;
    std::string strDate;
    std::string strNote;
    std::optional<std::string> strPath;  // absent for a missing or null address
    std::int64_t nType = 0;
    std::optional<std::int64_t> nCombo;
    std::optional<std::int64_t> nParentid;
    std::optional<std::string> strPic_path;
    std::optional<std::string> strRes_author;

    bool hasVideo() const { return strPath && !strPath->empty(); }

    static Ptr initWithDic(const nlohmann::json& dictionary);
};

// One subject group of a my-bag list.
class SubjectModel {
  public:
    using Ptr = std::shared_ptr<SubjectModel>;
    enum Kind { kCart = 0, kBought = 1, kNotes = 2 };

    std::string strSubId;
    std::string strSubName;
    std::vector<CartModel::Ptr> carts;
    std::vector<BoughtModel::Ptr> boughts;
    std::vector<NotesModel::Ptr> notes;

    // Any other kind fills the id and the name only.
    static Ptr initWithDic_Type(const nlohmann::json& group, int kind);
    // One group of the kind per entry of the reply's "list", in order.
    static std::vector<Ptr> groupsOfReply(const nlohmann::json& reply, int kind);

    std::size_t itemCount() const { return carts.size() + boughts.size() + notes.size(); }

    void ParseCart(const nlohmann::json& items);
    void ParseBought(const nlohmann::json& items);
    void ParseNote(const nlohmann::json& items);
};

}  // namespace lumesca
