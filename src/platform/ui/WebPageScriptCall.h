#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A page's click script that is one call of a global function with literal arguments, such as
// "toRegisterInviteSchool('42', '实验小学');": the only kind of script a page can run, and only against the
// native functions the app installed in the page's script context (page scripts are not run).
struct WebPageScriptCall {
    std::string function;
    std::vector<std::string> arguments;

    // The call the script makes; nothing when it is anything else. Quoted arguments lose their quotes
    // (with \\, \' and \" unescaped); numbers, true, false and null are taken as written.
    static std::optional<WebPageScriptCall> parse(std::string_view script);
};

}  // namespace ui
