#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/NewMsgModel.h"

namespace lumesca {

// The new-item counters a conversation list keeps from the new-message poll (NewMsgNotification): one
// class-space counter per class, and for the message centre also the home-school ones (type "1").
// Pure functions; main thread by use.
class NewMsgCounters {
  public:
    static constexpr const char* kHomeSchoolType = "1";

    NewMsgCounters() = delete;

    // The counters under "list" of a notification's user info; none when there is no such list.
    static std::vector<NewMsgModel> countersOf(const nlohmann::json& userInfo);
    // A counter's count as a 32-bit integer (a text read as its leading number; anything else 0).
    static std::int32_t countOf(const NewMsgModel& counter);

    // Class-space counters of a batch, folded: the first counter of each class stays, holding the sum of
    // every class-space counter of that class (32-bit, wrapping); home-school counters are left out.
    static std::vector<NewMsgModel> foldClassSpace(const std::vector<NewMsgModel>& batch);
    // Each folded counter replaces the count of the stored class-space counter of its class, or is added.
    static void mergeClassSpace(std::vector<NewMsgModel>& stored, const std::vector<NewMsgModel>& folded);
    // NewMsgNotification's list folded and merged into `stored` (class-space counters only).
    static void updateClassSpace(std::vector<NewMsgModel>& stored, const nlohmann::json& userInfo);

    // The message centre also shows home-school counters: all of a batch add up into its first one; it
    // sets a stored one of the same class, adds to one of another class, or is added when none is stored.
    static void updateWithHomeSchool(std::vector<NewMsgModel>& stored, const nlohmann::json& userInfo);

    // The count of the first class-space counter whose class id passes `matches`, else 0.
    template <typename Match>
    static std::int32_t classSpaceCount(const std::vector<NewMsgModel>& stored, Match matches) {
        for (const auto& counter : stored) {
            if (counter.strType != kHomeSchoolType && matches(counter.strClassId)) {
                return countOf(counter);
            }
        }
        return 0;
    }
    // The count of the first home-school counter, else 0.
    static std::int32_t homeSchoolCount(const std::vector<NewMsgModel>& stored);
};

}  // namespace lumesca
