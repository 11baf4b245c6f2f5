#pragma once

#include <string>

namespace lumesca {

// What screens hand to the timetable web page they make by class name ("CustomWebViewViewController").
class CustomWebViewViewControllerEntry {
  public:
    virtual ~CustomWebViewViewControllerEntry() = default;
    // Builds the page for the address and starts loading it.
    virtual void initWithUrl(const std::string& url) = 0;
};

}  // namespace lumesca
