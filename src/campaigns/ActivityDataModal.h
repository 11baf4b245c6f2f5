#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/LatestRequest.h"

namespace ui {
class AttributedString;
}

namespace lumesca {

// The red-envelope shake campaign's state. It lives entirely in the standard user defaults under plain
// keys ("hasLottery", "type", the cap "lottery_number", the four chance counters, "iscode", the campaign
// days "lottery_sdate"/"lottery_edate", the daily hours "starttime"/"endtime", "isshare" and the marquee
// under "newhuodong"), so that it survives restarts and other screens read it without this class. Nothing
// is cached: every operation reads the defaults afresh. Main thread only.
class ActivityDataModal {
  public:
    // What isActivity() answers.
    enum Status : std::int64_t {
        kRunning = 0,        // a campaign day, inside today's hours
        kOver = 1,           // after the last day
        kNotBegun = 2,       // before the first day
        kTodayNotBegun = 3,  // a campaign day, before today's hours
        kTodayOver = 4,      // a campaign day, after today's hours
        kNoCampaign = 5,     // no campaign stored
    };

    static constexpr const char* kDefaultMarquee = "500元购书卡大奖得主会是你吗？快来摇一摇！";

    static ActivityDataModal& sharedInstance();
    // Forgets the kept reply; a fetch still on its way is dropped.
    static void resetForTesting();

    ActivityDataModal(const ActivityDataModal&) = delete;
    ActivityDataModal& operator=(const ActivityDataModal&) = delete;

    // Stores a campaign reply: counters (negative ones as "0"), days, hours, share flag and marquee, then
    // caps "lottery_number" at the shakes left today, and keeps "type" only on a campaign day.
    void saveActivityDetail(const nlohmann::json& reply);
    // The campaign's status now, from the stored days and hours (both ends inclusive).
    std::int64_t isActivity() const;
    // The same from the stored days and hours alone, whether a campaign is stored or not (never
    // kNoCampaign): what the shake page's tip line goes by.
    std::int64_t statusOfStoredDays() const;
    // The status's text; nothing for kRunning and unknown values.
    static std::optional<std::string> getAcitvityStatuString(std::int64_t status);
    // The smaller of the cap and the sum of the four chance counters.
    std::int64_t getHongbaoNum() const;
    // Spends one shake: one counter ("lottery_bnnum", "lottery_sharenum", "lottery_bbnnum", then
    // "lottery_num") and, unless it was above the counters' sum or already 0, the cap. Nothing goes below 0.
    void YaoyiCi();
    // "累计可摇<total>次，今天可摇<today>次", both figures in red italic 22-point.
    ui::AttributedString getToastString() const;
    // Grants the one-time share reward and refreshes the campaign from the server; false when it was
    // already granted (then nothing is sent).
    bool setShared();
    // Fetches and stores the campaign; a refusal or a failed fetch marks it absent.
    void GetHuodong();
    // Marks the campaign absent: "hasLottery" and "type" "0".
    static void markAbsent();
    // A running New-Year greeting campaign ("type" 1).
    bool isBainianHuodong() const;

    const nlohmann::json& dicActivity() const { return dicActivity_; }
    void setDicActivity(nlohmann::json reply) { dicActivity_ = std::move(reply); }

  private:
    ActivityDataModal() = default;

    // Sends the campaign fetch with the device's identity and stores a successful reply; with
    // `markAbsentOnFailure`, a refusal or a failed fetch marks the campaign absent.
    void fetchActivity(bool markAbsentOnFailure);

    nlohmann::json dicActivity_;
    // Only the latest fetch's reply is stored.
    LatestRequest fetches_;
};

}  // namespace lumesca
