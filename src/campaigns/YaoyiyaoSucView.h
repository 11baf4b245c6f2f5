#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace lumesca {

class YaoyiyaoSucViewDelegate;

// The prize view of the shake page: the prize title, the opened envelope with the amount and kind over it,
// a close button, the counters button and the panel with the app's QR code. It sends no request; filling
// it for a prize of any kind but the e-voucher refreshes the document library's free-download count.
// Main thread only.
class YaoyiyaoSucView : public ui::View {
  public:
    static constexpr const char* kBackground = "#f8e6ce";
    static constexpr const char* kTitleLead = "Lumesca恭喜您摇到\r\n";
    static constexpr const char* kQcodeText =
        "扫描二维码或发短信qel到163727下载app\r\n分享到朋友圈或通过客户端拜年可额外获得摇红包机会";

    explicit YaoyiyaoSucView(ui::Rect frame);
    void init() override;

    // The shakes-left figure is not shown: the counters button reads the campaign state itself.
    void setResultSuc_winPrice_Type(std::int64_t shakesLeft, std::int64_t amount, std::int64_t kind);
    void closeView(ui::Control& sender);

    std::weak_ptr<YaoyiyaoSucViewDelegate> delegate;

    const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
    const std::shared_ptr<ui::View>& viewMainResult() const { return viewMainResult_; }
    const std::shared_ptr<ui::Label>& labResult() const { return labResult_; }
    const std::shared_ptr<ui::Label>& labDescription() const { return labDescription_; }
    const std::shared_ptr<ui::Button>& btnLeftNum() const { return btnLeftNum_; }
    const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }
    const std::shared_ptr<ui::View>& viewQcode() const { return viewQcode_; }

  private:
    void showQcode();

    std::shared_ptr<ui::Label> labTitle_;
    std::shared_ptr<ui::View> viewMainResult_;
    std::shared_ptr<ui::Label> labResult_;
    std::shared_ptr<ui::Label> labDescription_;
    std::shared_ptr<ui::Button> btnLeftNum_;
    std::shared_ptr<ui::Button> btnClose_;
    std::shared_ptr<ui::View> viewQcode_;
};

}  // namespace lumesca
