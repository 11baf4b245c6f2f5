#pragma once

#include <string>

namespace lumesca {

// Hears a template picked from the search results, after the search page has popped itself.
class TemplateSearchViewControllerDelegate {
  public:
    virtual ~TemplateSearchViewControllerDelegate() = default;
    virtual void tableViewdidSelectRowAtIndexPathDelegate(const std::string& /*text*/) {}
};

}  // namespace lumesca
