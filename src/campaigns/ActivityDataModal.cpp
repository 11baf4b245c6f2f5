/*
 * Carries a campaign from the server's reply into the user defaults and answers questions about it
 * from there. fetchActivity lets just the latest request's reply through to saveActivityDetail,
 * which writes the raw fields first and then works out the cap and the type from them, so its
 * steps cannot be reordered freely. Status, shakes left and the toast are computed from the
 * defaults and the clock at the moment of the call; the kept reply plays no part in them. YaoyiCi
 * counts shakes down locally until the next stored reply replaces the numbers.
 */
#include "campaigns/ActivityDataModal.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "api/HttpConnctionManager.h"
#include "api/ReplyStatus.h"
#include "foundation/LocalTimeUtil.h"
#include "foundation/Log.h"
#include "foundation/Utf16.h"
#include "platform/os/Device.h"
#include "platform/os/UserDefaults.h"
#include "platform/os/UserDefaultsConversions.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace lumesca {
namespace {

// Keys in the defaults. From "type" to "isshare" the same string also names the field in the
// reply, so renaming one changes what is read from the server as well as what is found on the
// device. "hasLottery" is not taken from the reply, and "newhuodong" holds its "marquee".
constexpr const char* kActivityHasLottery = "hasLottery";
constexpr const char* kActivityType = "type";
constexpr const char* kActivityCap = "lottery_number";
constexpr const char* kActivityShareChances = "lottery_sharenum";
constexpr const char* kActivityGreetingChances = "lottery_bnnum";
constexpr const char* kActivityBonusChances = "lottery_bbnnum";
constexpr const char* kActivityPlainChances = "lottery_num";
constexpr const char* kActivityIsShare = "isshare";
constexpr const char* kActivityMarquee = "newhuodong";

// The reply keys taken over as they are.
constexpr std::array<const char*, 6> kActivityCopiedKeys{"iscode",    "lottery_sdate", "lottery_edate",
                                                         "starttime", "endtime",       kActivityIsShare};
constexpr double kActivityToastFontSize = 22;

std::shared_ptr<os::UserDefaults> activityDefaults() {
    return os::UserDefaults::standard();
}

std::int64_t activityInteger(const char* key) {
    return activityDefaults()->integerForKey(key);
}

std::int32_t activityInteger32(const char* key) {
    // Limits the value before narrowing, since a bare cast could change its meaning: 4294967296
    // would become 0, which for "hasLottery" reads as no campaign.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(activityInteger(key),
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string activityText(const char* key) {
    return activityDefaults()->stringForKey(key).value_or("");
}

// The reply's value under the key, or its absence, which removes the stored key.
void activityTakeOver(const nlohmann::json& reply, const char* key) {
    const auto value = reply.find(key);
    if (value == reply.end()) {
        // A field the new reply lacks must not live on with the previous campaign's value.
        activityDefaults()->removeObjectForKey(key);
    } else {
        activityDefaults()->setObject(key, *value);
    }
}

// "%02d:00:00".
std::string activityHourBound(std::int32_t hour) {
    // The bound is compared with the clock as text, so the zero matters: "9:00:00" would sort
    // after "10:00:00", "09:00:00" sorts before it. Hour 24 gives "24:00:00", which no time of day
    // exceeds.
    std::string digits = std::to_string(hour);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return digits + ":00:00";
}

// The four chance counters, in the order shakes spend them.
struct ActivityChances {
    std::int64_t greeting = 0;
    std::int64_t share = 0;
    std::int64_t bonus = 0;
    std::int64_t plain = 0;

    // The values are matched to the fields by position, so the reads must stay in the order of the
    // declarations above.
    static ActivityChances stored() {
        return {activityInteger(kActivityGreetingChances), activityInteger(kActivityShareChances),
                activityInteger(kActivityBonusChances), activityInteger(kActivityPlainChances)};
    }
    // The server's counters can be anything a 64-bit number holds: the sum stops at the type's ends instead
    // of wrapping, so the cap "lottery_number" still decides how many shakes are left.
    std::int64_t sum() const {
        constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
        constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
        std::int64_t total = 0;
        for (const std::int64_t counter : {greeting, share, bonus, plain}) {
            // The limit is moved to the other side so that the test itself cannot overflow. With
            // the total 2 below the maximum and a counter of 5, the total becomes the maximum;
            // adding first would be undefined behaviour. A negative counter later in the list
            // still lowers a total that was stopped this way.
            if (counter > 0 && total > kMost - counter) {
                total = kMost;
            } else if (counter < 0 && total < kLeast - counter) {
                total = kLeast;
            } else {
                total += counter;
            }
        }
        return total;
    }
};

ui::TextAttributes activityHighlight() {
    ui::TextAttributes attributes;
    attributes.font = ui::Font::italicSystem(kActivityToastFontSize);
    attributes.foregroundColor = ui::Color::red();
    return attributes;
}

}  // namespace

ActivityDataModal& ActivityDataModal::sharedInstance() {
    static ActivityDataModal instance;
    return instance;
}

void ActivityDataModal::resetForTesting() {
    auto& instance = sharedInstance();
    // The stored defaults stay as they are; a test that needs an empty campaign has to clear them
    // itself.
    instance.dicActivity_ = nullptr;
    instance.fetches_.dropAll();
}

void ActivityDataModal::saveActivityDetail(const nlohmann::json& reply) {
    // Checked before anything is written, so a malformed reply leaves the previous campaign whole.
    if (!reply.is_object()) {
        LOG_WARN("campaign reply is not a dictionary; nothing stored");
        return;
    }
    dicActivity_ = reply;
    for (const char* key : {kActivityCap, kActivityShareChances, kActivityGreetingChances,
                            kActivityBonusChances, kActivityPlainChances}) {
        const auto value = reply.find(key);
        // A counter of -3 is stored as "0", an absent one is removed, and the others are stored as
        // they came.
        if (value != reply.end() && os::defaults::integerOf(*value) < 0) {
            activityDefaults()->setObject(key, "0");
        } else {
            activityTakeOver(reply, key);
        }
    }
    for (const char* key : kActivityCopiedKeys) {
        activityTakeOver(reply, key);
    }
    // Must precede the isActivity() call below, which answers kNoCampaign while this flag is 0 and
    // would make the type "0" on a campaign day.
    activityDefaults()->setObject(kActivityHasLottery, "1");

    const auto marquee = reply.find("marquee");
    // A missing, null or empty marquee gets the default text. The string is looked into only after
    // its type is known, as get_ref throws on other types.
    const bool blank = marquee == reply.end() || marquee->is_null() ||
                       (marquee->is_string() && marquee->get_ref<const std::string&>().empty());
    activityDefaults()->setObject(kActivityMarquee,
                                  {{"content", blank ? nlohmann::json(kDefaultMarquee) : *marquee}});

    // Needs the counters and the cap written above. A cap of 5 with counters adding up to 3 is
    // stored as 3.
    activityDefaults()->setObject(kActivityCap, getHongbaoNum());

    const std::int64_t status = isActivity();
    // Decided once, when the reply is saved: one saved before the first day stores type "0", and
    // that stays until another reply is saved during the campaign.
    const bool campaignDay = status == kRunning || status == kTodayNotBegun || status == kTodayOver;
    const auto type = reply.find(kActivityType);
    if (campaignDay && type != reply.end() && os::defaults::integerOf(*type) != 0) {
        activityDefaults()->setObject(kActivityType, *type);
    } else {
        activityDefaults()->setObject(kActivityType, "0");
    }
}

std::int64_t ActivityDataModal::isActivity() const {
    if (activityInteger32(kActivityHasLottery) == 0) {
        return kNoCampaign;
    }
    return statusOfStoredDays();
}

std::int64_t ActivityDataModal::statusOfStoredDays() const {
    const std::string now = LocalTimeUtil::getCurrentTime();
    // Takes the time of day from text whose first 19 characters are date, space and clock. If it
    // is shorter, the clock is empty and sorts before the hour bounds, so a campaign day counts as
    // not yet begun.
    const std::string clock = now.size() >= 19 ? now.substr(11, 8) : std::string{};
    // Moments are compared as text, which gives the order in time because the fields run from year
    // to second with fixed widths; the stored days need the same form. Without stored days both
    // moments begin with a space, which sorts before digits, and the answer is kOver.
    const std::string firstMoment = activityText("lottery_sdate") + " 00:00:00";
    const std::string lastMoment = activityText("lottery_edate") + " 23:59:59";
    if (now < firstMoment) {
        return kNotBegun;
    }
    if (now > lastMoment) {
        return kOver;
    }
    // With hours 9 to 21, 08:59:59 is too early, 09:00:00 and 21:00:00 are both running, and
    // 21:00:01 is over.
    if (clock < activityHourBound(activityInteger32("starttime"))) {
        return kTodayNotBegun;
    }
    if (clock > activityHourBound(activityInteger32("endtime"))) {
        return kTodayOver;
    }
    return kRunning;
}

std::optional<std::string> ActivityDataModal::getAcitvityStatuString(std::int64_t status) {
    switch (status) {
        case kOver:
            return "活动已经结束";
        case kNotBegun:
            return "活动还未开始";
        case kTodayNotBegun:
            return "今天活动还未开始";
        case kTodayOver:
            return "今天活动已经结束";
        case kNoCampaign:
            return "没有相关活动";
        default:
            return std::nullopt;
    }
}

std::int64_t ActivityDataModal::getHongbaoNum() const {
    return std::min(activityInteger(kActivityCap), ActivityChances::stored().sum());
}

void ActivityDataModal::YaoyiCi() {
    ActivityChances chances = ActivityChances::stored();
    // Taken before a counter is spent, because the cap is compared with the shakes there were
    // before this one.
    const std::int64_t sum = chances.sum();
    // The chain stops at the first counter that has something left, so one shake costs at most one
    // chance.
    if (chances.greeting >= 1) {
        --chances.greeting;
    } else if (chances.share >= 1) {
        --chances.share;
    } else if (chances.bonus >= 1) {
        --chances.bonus;
    } else if (chances.plain > 0) {
        --chances.plain;
    }
    std::int64_t cap = activityInteger(kActivityCap);
    // With no shake left the cap stays at 0: a draw the server granted anyway must not show "-1" left.
    if (cap > 0 && cap <= sum) {
        --cap;
    }
    const auto defaults = activityDefaults();
    defaults->setObject(kActivityGreetingChances, chances.greeting);
    defaults->setObject(kActivityShareChances, chances.share);
    defaults->setObject(kActivityBonusChances, chances.bonus);
    defaults->setObject(kActivityPlainChances, chances.plain);
    defaults->setObject(kActivityCap, cap);
}

ui::AttributedString ActivityDataModal::getToastString() const {
    const std::string total = std::to_string(ActivityChances::stored().sum());
    const std::string lead = "累计可摇" + total + "次，今天可摇";
    ui::AttributedString toast(lead);
    // The text before the figure has no digits, so the first match is the figure itself.
    const auto offset = lead.find(total);
    // find() counts UTF-8 bytes, while the range is given in UTF-16 units. The four characters
    // before the figure are 12 bytes but 4 units, so a total of "12" is marked from 4 with length
    // 2.
    toast.setAttributes({Utf16::length(std::string_view(lead).substr(0, offset)), Utf16::length(total)},
                        activityHighlight());
    toast.append(std::to_string(getHongbaoNum()), activityHighlight());
    toast.append("次");
    return toast;
}

bool ActivityDataModal::setShared() {
    if (activityInteger(kActivityIsShare) == 1) {
        return false;
    }
    // The reward is stored before the fetch, so it counts even if the fetch fails; a successful
    // reply then replaces both values. The share counter is set to 1, not increased.
    activityDefaults()->setObject(kActivityIsShare, "1");
    activityDefaults()->setObject(kActivityShareChances, "1");
    // Passes false because a failed refresh after sharing must not wipe out the campaign the user
    // is in.
    fetchActivity(false);
    return true;
}

void ActivityDataModal::GetHuodong() {
    fetchActivity(true);
}

void ActivityDataModal::markAbsent() {
    // Counters, days and hours stay stored, so statusOfStoredDays() still answers from them while
    // isActivity() says kNoCampaign.
    activityDefaults()->setObject(kActivityHasLottery, "0");
    activityDefaults()->setObject(kActivityType, "0");
}

bool ActivityDataModal::isBainianHuodong() const {
    // The type was settled when the reply was saved, the status is worked out now, so this turns
    // false outside the day's hours although the type is still 1.
    return activityInteger(kActivityType) == 1 && isActivity() == kRunning;
}

void ActivityDataModal::fetchActivity(bool markAbsentOnFailure) {
    // Taken before sending, so this request becomes the latest and older ones lose their say. The
    // callbacks carry the ticket and the flag by value and do not capture the object.
    const auto ticket = fetches_.ask();
    HttpConnctionManager::sharedInstance().getActivityTime_successBlock_failedBolck(
        os::Device::current().vendorIdentifier(),
        [ticket, markAbsentOnFailure](const nlohmann::json& reply) {
            if (!ticket.isLatest()) {
                return;
            }
            auto& instance = sharedInstance();
            // A reply that arrives can still be a refusal; it is not stored, and it counts as a
            // failure.
            if (isReplySuccess(reply)) {
                instance.saveActivityDetail(reply);
                return;
            }
            LOG_WARN("campaign fetch refused");
            if (markAbsentOnFailure) {
                markAbsent();
            }
        },
        [ticket, markAbsentOnFailure](const ApiOperationPtr&, const ApiError& error) {
            // Failures need the check too: an old request failing late would otherwise mark absent
            // a campaign that a newer one has just stored.
            if (!ticket.isLatest()) {
                return;
            }
            LOG_WARN("campaign fetch failed: {}", error.message);
            if (markAbsentOnFailure) {
                markAbsent();
            }
        });
}

}  // namespace lumesca
