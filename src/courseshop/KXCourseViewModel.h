#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/AttributedString.h"

namespace lumesca {

// The styled texts the course shop shows for prices, lecturers, the bag count and introductions. Prices are
// the records' yuan texts and are shown as given; a price counts as free only when it reads as exactly zero
// yuan, so "0.50" is paid and an unreadable price is shown as it is, never as free. Stateless.
class KXCourseViewModel {
  public:
    static constexpr const char* kFreeText = "免费";
    static constexpr const char* kHeaderPriceColor = "#F44D03";
    static constexpr const char* kComboPriceColor = "#fd7f04";
    static constexpr const char* kFreeColor = "#11C976";
    static constexpr const char* kSecondaryColor = "#6C6C6C";
    static constexpr const char* kComboGreyColor = "#a1a1a1";
    static constexpr double kTallScreenHeight = 667;

    // Whether a due price reads as exactly zero yuan.
    static bool isFreePrice(const std::string& price);

    // "加入书包 <count>", the count orange and the words grey.
    static ui::AttributedString getMyBagTextWithNumber(std::int64_t count);
    // "价格: <struck old>  <new>", the old part only when the prices differ.
    static ui::AttributedString getPriceTextWithNewPrice_oldPrice(const std::string& newPrice,
                                                                  const std::string& oldPrice);
    // "主讲人:  <names>", cut after three names on tall screens and two on short ones.
    static ui::AttributedString getAuthorText(const std::string& authors);
    // "<new>元   <struck old>元".
    static ui::AttributedString getMutiPriceTextWithNewPrice_oldPrice(const std::string& newPrice,
                                                                      const std::string& oldPrice);
    // The introduction with its line-break and bold markup resolved.
    static ui::AttributedString getLastTopicIntroduceWithText(const std::string& text);
    static ui::AttributedString getComboNewPriceWithText(const std::string& price);
    static ui::AttributedString getComboOldPriceWithText(const std::string& price);
};

}  // namespace lumesca
