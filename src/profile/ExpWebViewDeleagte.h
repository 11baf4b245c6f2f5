#pragma once

namespace lumesca {

// Told when the user leaves the experience page, so the opener can show the new value.
class ExpWebViewDeleagte {
  public:
    virtual ~ExpWebViewDeleagte() = default;
    virtual void webViewExpReload() = 0;
};

}  // namespace lumesca
