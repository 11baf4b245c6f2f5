#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The script world of one loaded page: native functions the app installs under global names, and plain
// global values. The page (in tests: the test) calls the functions with text arguments.
class ScriptContext {
  public:
    using Function = std::function<std::string(const std::vector<std::string>& arguments)>;

    void setFunction(const std::string& name, Function function);
    bool hasFunction(const std::string& name) const;
    // What a page's call returns; nothing when no function has that name.
    std::optional<std::string> call(const std::string& name,
                                    const std::vector<std::string>& arguments = {}) const;

    void setValue(const std::string& name, std::string value) { values_[name] = std::move(value); }
    std::optional<std::string> value(const std::string& name) const;

  private:
    std::map<std::string, Function> functions_;
    std::map<std::string, std::string> values_;
};

}  // namespace ui
