#pragma once

namespace lumesca {

// Hears the shake view's two links.
class YaoHongBaoDelegate {
  public:
    virtual ~YaoHongBaoDelegate() = default;
    // "如何获得摇红包次数?>>": the rules page.
    virtual void ShowDetail() = 0;
    // "我摇到的红包": the user's prize list.
    virtual void ShowMyHongbao() = 0;
};

}  // namespace lumesca
