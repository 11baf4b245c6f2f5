/*
 * Keeps a page's functions and text values in two separate maps, so one name may stand in both;
 * asking for an absent name yields nothing and adds no entry.
 */
#include "platform/ui/ScriptContext.h"

namespace ui {

// An empty function removes the name, so call never meets an empty std::function, which would
// throw when called.
void ScriptContext::setFunction(const std::string& name, Function function) {
    if (function) {
        functions_[name] = std::move(function);
    } else {
        functions_.erase(name);
    }
}

bool ScriptContext::hasFunction(const std::string& name) const {
    return functions_.count(name) != 0;
}

std::optional<std::string> ScriptContext::call(const std::string& name,
                                               const std::vector<std::string>& arguments) const {
    const auto found = functions_.find(name);
    if (found == functions_.end()) {
        return std::nullopt;
    }
    const auto function = found->second;  // a function may replace itself while running
    return function(arguments);
}

std::optional<std::string> ScriptContext::value(const std::string& name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace ui
