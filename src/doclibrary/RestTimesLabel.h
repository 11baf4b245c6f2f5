#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/AccountLeftovers.h"
#include "platform/ui/Label.h"

namespace lumesca {

// The one label that states the user's remaining free document downloads. Until the server has answered,
// the count is unknown: hasRestTimes() is false and the label is empty, so a row waiting on the quota asks
// for it instead of reading a 0 that nobody sent. The count is the logged-in account's: when the account
// leaves, the label forgets it and shows nothing until the next account's own answer. Main thread only.
class RestTimesLabel : public ui::Label {
  public:
    static constexpr const char* kTextColor = "0X666666";
    static constexpr const char* kCountColor = "#CDBB00";

    RestTimesLabel();
    void init() override;

    // The shared label, made on first use.
    static std::shared_ptr<RestTimesLabel> label();
    // Forgets the shared label (tests).
    static void resetForTesting();

    // Asks the server for the count and shows it when the answer comes; a failed request changes nothing.
    // `done`, when given, runs after the answer is shown (true) or the request failed (false).
    static void showRestTimes();
    static void showRestTimes(std::function<void(bool answered)> done);

    void setRestTimes(std::int64_t restTimes);
    std::int64_t restTimes() const { return restTimes_; }
    bool hasRestTimes() const { return hasRestTimes_; }

  private:
    void forgetRestTimes();

    std::int64_t restTimes_ = 0;
    bool hasRestTimes_ = false;
    AccountLeftovers::Registration forgottenWithAccount_;
};

}  // namespace lumesca
