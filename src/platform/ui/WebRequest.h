#pragma once

#include <map>
#include <string>

namespace ui {

// What a web view is asked to load, and why: the request a delegate sees before a load starts.
struct URLRequest {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::map<std::string, std::string> headers;
    bool operator==(const URLRequest&) const = default;
};

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

}  // namespace ui
