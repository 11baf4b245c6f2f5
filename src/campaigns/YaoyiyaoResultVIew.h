#pragma once

#include <cstdint>
#include <memory>

#include "campaigns/YaoyiyaoResultBase.h"

namespace lumesca {

class YaoyiyaoResulDelegate;

// The no-prize view of the shake page: "下次继续努力哦~", the envelope reading "很遗憾，没摇到红包!", a close
// button and the counters button. It also knows a prize layout of its own, which the shake page does not
// use. It sends no request of its own. Main thread only.
class YaoyiyaoResultVIew : public YaoyiyaoResultBase {
  public:
    static constexpr const char* kNoPrizeTitle = "下次继续努力哦~";
    static constexpr const char* kNoPrizeResult = "很遗憾，";
    static constexpr const char* kNoPrizeDescription = "没摇到红包!";
    static constexpr const char* kTitleLead = "恭喜您摇到";

    explicit YaoyiyaoResultVIew(ui::Rect frame) : YaoyiyaoResultBase(frame) {}
    void init() override;

    // The shakes-left figure is not shown: the counters button reads the campaign state itself.
    void setResultFail(std::int64_t shakesLeft);
    void setResultSuc_winPrice_Type(std::int64_t shakesLeft, std::int64_t amount, std::int64_t kind);

    std::weak_ptr<YaoyiyaoResulDelegate> delegate;

  protected:
    void tellClosed() override;

  private:
    // Puts the title at `left` (centred when 0), fitted to `width`, and the panel and counters button under
    // it.
    void placeUnderTitle(double left, double width);
};

}  // namespace lumesca
