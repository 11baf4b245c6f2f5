#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "courseshop/MyBagRecords.h"

namespace lumesca {

// What the chosen cart items cost after the coupons of type "1". A coupon counts only when at least one
// chosen item names it and it has uses left; it takes its reduction off once when the sum of its items
// reaches its threshold, and never more than that sum, so neither amount can go negative. An item counts
// under the one coupon its type "1" entry names, or at its full due price. Sums of absurd prices stay at the
// largest amount rather than wrap.
struct CartPrice {
    static constexpr const char* kCouponType = "1";

    std::int64_t nTotal = 0;              // fen
    std::int64_t nRedues = 0;             // fen
    std::vector<std::string> arrDislist;  // ids of the chosen items counted under a coupon

    static CartPrice CaculatePrice(const std::vector<SubjectModel::Ptr>& groups,
                                   const DisCountListModel& coupons);
};

}  // namespace lumesca
