/*
 * Prices the chosen items in two passes. The first goes through the type "1" coupons, sums the
 * items naming each one and records their ids in arrDislist; the second adds the chosen items
 * whose ids are not recorded, at their due price. With no such coupons the second pass prices
 * everything.
 */
#include "courseshop/CartPrice.h"

#include <algorithm>

#include "foundation/Money.h"

namespace lumesca {
namespace {

std::vector<CartModel::Ptr> cartPriceChosenItems(const std::vector<SubjectModel::Ptr>& groups) {
    std::vector<CartModel::Ptr> chosen;
    for (const auto& group : groups) {
        for (const auto& item : group->carts) {
            if (item->bChoose) {
                chosen.push_back(item);
            }
        }
    }
    return chosen;
}

bool cartPriceNamesCoupon(const CartModel& item, const std::string& couponId) {
    if (!item.dicDiscount) {
        return false;
    }
    const auto found = item.dicDiscount->find(CartPrice::kCouponType);
    return found != item.dicDiscount->end() && found->second == couponId;
}

}  // namespace

CartPrice CartPrice::CaculatePrice(const std::vector<SubjectModel::Ptr>& groups,
                                   const DisCountListModel& coupons) {
    CartPrice price;
    const auto chosen = cartPriceChosenItems(groups);
    if (const auto* typeOne = coupons.GetDiscountList(kCouponType)) {
        for (const auto& [couponId, coupon] : *typeOne) {
            // A used-up coupon, say 5 of 5, is skipped before its items are recorded, so the
            // second pass still charges them in full.
            if (coupon->nTotalCount <= coupon->nUseCount) {
                continue;
            }
            std::int64_t sum = 0;
            bool reached = false;
            for (const auto& item : chosen) {
                if (cartPriceNamesCoupon(*item, couponId)) {
                    sum = Money::saturatedSum(sum, item->nDue);
                    reached = true;
                    price.arrDislist.push_back(item->strId);
                }
            }
            if (!reached) {
                continue;
            }
            // With a sum of 12000, a threshold of 10000 and a reduction of 2000, 10000 is added to
            // the total; at a sum of 9000 the reduction is 0. The inner max keeps the upper bound
            // from falling below 0, which std::clamp requires.
            const std::int64_t reduce =
                sum >= coupon->nEnough
                    ? std::clamp<std::int64_t>(coupon->nReduce, 0, std::max<std::int64_t>(sum, 0))
                    : 0;
            price.nTotal = Money::saturatedSum(price.nTotal, sum - reduce);
            price.nRedues = Money::saturatedSum(price.nRedues, reduce);
        }
    }
    for (const auto& item : chosen) {
        if (std::find(price.arrDislist.begin(), price.arrDislist.end(), item->strId) ==
            price.arrDislist.end()) {
            price.nTotal = Money::saturatedSum(price.nTotal, item->nDue);
        }
    }
    return price;
}

}  // namespace lumesca
