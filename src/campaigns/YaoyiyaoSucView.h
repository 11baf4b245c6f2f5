#pragma once

#include <cstdint>
#include <memory>

#include "campaigns/YaoyiyaoResultBase.h"

namespace lumesca {

class YaoyiyaoSucViewDelegate;

// The prize view of the shake page: the prize title, the opened envelope with the amount and kind over it,
// a close button, the counters button and the panel with the app's QR code. It sends no request; filling
// it for a prize of any kind but the e-voucher refreshes the document library's free-download count.
// Main thread only.
class YaoyiyaoSucView : public YaoyiyaoResultBase {
  public:
    static constexpr const char* kTitleLead = "Lumesca恭喜您摇到\r\n";
    static constexpr const char* kQcodeText =
        "扫描二维码或发短信qel到163727下载app\r\n分享到朋友圈或通过客户端拜年可额外获得摇红包机会";

    explicit YaoyiyaoSucView(ui::Rect frame) : YaoyiyaoResultBase(frame) {}
    void init() override;

    // The shakes-left figure is not shown: the counters button reads the campaign state itself.
    void setResultSuc_winPrice_Type(std::int64_t shakesLeft, std::int64_t amount, std::int64_t kind);

    std::weak_ptr<YaoyiyaoSucViewDelegate> delegate;

    const std::shared_ptr<ui::View>& viewQcode() const { return viewQcode_; }

  protected:
    void tellClosed() override;

  private:
    void showQcode();

    std::shared_ptr<ui::View> viewQcode_;
};

}  // namespace lumesca
