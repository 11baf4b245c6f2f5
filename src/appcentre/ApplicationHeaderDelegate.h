#pragma once

namespace lumesca {

// What the app centre's advertisement header reports.
class ApplicationHeaderDelegate {
  public:
    virtual ~ApplicationHeaderDelegate() = default;
    // A tap on the advertisement in view, by its index in the list.
    virtual void applicationHeaderAdvertisementSelected(int /*index*/) {}
    virtual void applicationHeaderManagerAppsAction() {}
};

}  // namespace lumesca
