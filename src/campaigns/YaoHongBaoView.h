#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/os/NotificationCenter.h"
#include "platform/ui/View.h"

namespace sdk {
class MarqueeLabel;
}

namespace ui {
class AttributedString;
class Button;
class Control;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui

namespace lumesca {

class YaoHongBaoDelegate;

// The shake view of the red-envelope campaign: artwork, the tip line (the campaign's day status or the
// shake counters), the campaign marquee, and the links to the prize list and the rules. A hidden tip under
// the links offers a class-space share that earns the one-time extra shake. Main thread only.
class YaoHongBaoView : public ui::View {
  public:
    static constexpr const char* kBackground = "#e15151";
    static constexpr const char* kMyHongbaoTitle = "我摇到的红包";
    static constexpr const char* kDetailTitle = "如何获得摇红包次数?>>";
    static constexpr const char* kShareTips = "分享活动到班级空间，可再摇一次，点击分享>>";
    static constexpr const char* kShareFailed = "分享活动失败，请稍后再试";
    static constexpr const char* kMarqueeNotification = "newhuodong";

    // initWithFrame
    explicit YaoHongBaoView(ui::Rect frame);
    void init() override;

    std::weak_ptr<YaoHongBaoDelegate> delegate;

    // The tip line afresh: the day status, or the counters on a running campaign day.
    void RefreshLotteryTime();
    // Marquee visibility, then the tip line.
    void showResultTips();
    // The marquee text from the stored campaign push.
    void refreshTitle();
    ui::AttributedString ActivityBtnTips() const;

    void ShowDetail(ui::Control& sender);
    void ShowMyHongbao(ui::Control& sender);
    // The class-space share: picks a class and reports the share.
    void Share();
    void shareToClass(const std::string& groupId);

    const std::shared_ptr<ui::Label>& labTip() const { return labTip_; }
    const std::shared_ptr<ui::Label>& labShareTips() const { return labShareTips_; }
    const std::shared_ptr<sdk::MarqueeLabel>& labResultTips() const { return labResultTips_; }
    const std::shared_ptr<ui::Button>& btnMyHongbao() const { return btnMyHongbao_; }
    const std::shared_ptr<ui::Button>& btnDetail() const { return btnDetail_; }
    const std::optional<std::string>& strTitle() const { return strTitle_; }

  private:
    static std::optional<std::string> storedMarquee();
    void showYaoyiYao();
    void showTip(const std::string& text);

    std::optional<std::string> strTitle_;
    std::shared_ptr<ui::ImageView> imgYaoBk_;
    std::shared_ptr<ui::ImageView> imgYaoyiyao_;
    std::shared_ptr<ui::ImageView> imgText_;
    std::shared_ptr<ui::ImageView> imgBottom_;
    std::shared_ptr<ui::ImageView> tipBackground_;
    std::shared_ptr<ui::Label> labTip_;
    std::shared_ptr<ui::Button> btnMyHongbao_;
    std::shared_ptr<ui::Button> btnDetail_;
    std::shared_ptr<ui::Label> labShareTips_;
    std::shared_ptr<sdk::MarqueeLabel> labResultTips_;
    os::ObserverToken marqueeObserver_;
};

}  // namespace lumesca
