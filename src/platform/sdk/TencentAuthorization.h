#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sdk {

// What QQ reports about a login started through a TencentAuthorization; every operation is optional.
class TencentSessionDelegate {
  public:
    virtual ~TencentSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool /*cancelled*/) {}
    virtual void tencentDidNotNetWork() {}
};

// QQ's authorisation object: creating one registers the app's QQ id, which sending needs. The app never
// starts a QQ login, so the delegate is kept for the login reports QQ would make and nothing more.
class TencentAuthorization {
  public:
    TencentAuthorization(std::string appId, std::weak_ptr<TencentSessionDelegate> delegate);

    const std::string& appId() const { return appId_; }
    std::shared_ptr<TencentSessionDelegate> delegate() const { return delegate_.lock(); }

    // Whether `url` is QQ's return URL for the registered app.
    static bool handleOpenURL(std::string_view url);

  private:
    std::string appId_;
    std::weak_ptr<TencentSessionDelegate> delegate_;
};

}  // namespace sdk
