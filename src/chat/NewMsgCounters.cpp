#include "chat/NewMsgCounters.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/IntegerText.h"

namespace lumesca {
namespace {

std::int32_t newMsgCountersWrappingSum(std::int32_t left, std::int32_t right) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) + static_cast<std::uint32_t>(right));
}

bool newMsgCountersIsHomeSchool(const NewMsgModel& counter) {
    return counter.strType == NewMsgCounters::kHomeSchoolType;
}

}  // namespace

std::vector<NewMsgModel> NewMsgCounters::countersOf(const nlohmann::json& userInfo) {
    std::vector<NewMsgModel> counters;
    const auto list = userInfo.is_object() ? userInfo.find("list") : userInfo.end();
    if (list == userInfo.end() || !list->is_array()) {
        return counters;
    }
    for (const auto& entry : *list) {
        counters.push_back(NewMsgModel::initWithDic(entry));
    }
    return counters;
}

std::int32_t NewMsgCounters::countOf(const NewMsgModel& counter) {
    const auto& num = counter.num;
    if (num.is_number_integer()) {
        const auto value = num.get<std::int64_t>();
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
    }
    if (num.is_number_float()) {
        const std::int64_t value = integerValueOf(num, 0);
        return std::in_range<std::int32_t>(value) ? static_cast<std::int32_t>(value) : 0;
    }
    if (num.is_string()) {
        return saturatingInt32Value(num.get<std::string>());
    }
    return 0;
}

std::vector<NewMsgModel> NewMsgCounters::foldClassSpace(const std::vector<NewMsgModel>& batch) {
    std::vector<NewMsgModel> folded;
    for (const auto& counter : batch) {
        if (newMsgCountersIsHomeSchool(counter)) {
            continue;
        }
        auto same = std::find_if(folded.begin(), folded.end(),
                                 [&](const NewMsgModel& kept) { return kept.strClassId == counter.strClassId; });
        if (same == folded.end()) {
            folded.push_back(counter);
            folded.back().num = countOf(counter);
        } else {
            same->num = newMsgCountersWrappingSum(countOf(*same), countOf(counter));
        }
    }
    return folded;
}

void NewMsgCounters::mergeClassSpace(std::vector<NewMsgModel>& stored, const std::vector<NewMsgModel>& folded) {
    for (const auto& counter : folded) {
        auto same = std::find_if(stored.begin(), stored.end(), [&](const NewMsgModel& kept) {
            return !newMsgCountersIsHomeSchool(kept) && kept.strClassId == counter.strClassId;
        });
        if (same == stored.end()) {
            stored.push_back(counter);
        } else {
            same->num = counter.num;
        }
    }
}

void NewMsgCounters::updateClassSpace(std::vector<NewMsgModel>& stored, const nlohmann::json& userInfo) {
    mergeClassSpace(stored, foldClassSpace(countersOf(userInfo)));
}

void NewMsgCounters::updateWithHomeSchool(std::vector<NewMsgModel>& stored, const nlohmann::json& userInfo) {
    const auto batch = countersOf(userInfo);
    updateClassSpace(stored, userInfo);
    std::optional<NewMsgModel> homeSchool;
    for (const auto& counter : batch) {
        if (!newMsgCountersIsHomeSchool(counter)) {
            continue;
        }
        if (!homeSchool) {
            homeSchool = counter;
            homeSchool->num = countOf(counter);
        } else {
            homeSchool->num = newMsgCountersWrappingSum(countOf(*homeSchool), countOf(counter));
        }
    }
    if (!homeSchool) {
        return;
    }
    bool found = false;
    for (auto& kept : stored) {
        if (!newMsgCountersIsHomeSchool(kept)) {
            continue;
        }
        found = true;
        kept.num = kept.strClassId == homeSchool->strClassId
                       ? countOf(*homeSchool)
                       : newMsgCountersWrappingSum(countOf(kept), countOf(*homeSchool));
    }
    if (!found) {
        stored.push_back(*homeSchool);
    }
}

std::int32_t NewMsgCounters::homeSchoolCount(const std::vector<NewMsgModel>& stored) {
    for (const auto& counter : stored) {
        if (newMsgCountersIsHomeSchool(counter)) {
            return countOf(counter);
        }
    }
    return 0;
}

}  // namespace lumesca
