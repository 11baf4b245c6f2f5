#pragma once

namespace lumesca {

// Hears the no-prize view's close button.
class YaoyiyaoResulDelegate {
  public:
    virtual ~YaoyiyaoResulDelegate() = default;
    virtual void CloseResult() = 0;
};

}  // namespace lumesca
