#pragma once

namespace lumesca {

// Hears the prize view's close button.
class YaoyiyaoSucViewDelegate {
  public:
    virtual ~YaoyiyaoSucViewDelegate() = default;
    virtual void CloseResult() = 0;
};

}  // namespace lumesca
