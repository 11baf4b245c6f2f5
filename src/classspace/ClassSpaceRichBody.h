#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumesca {

// A class-space post body as the small HTML page the post page and the topic-circle post page show it in:
// links become anchors that call the page's showVideo script, known emoji codes become pictures from the
// resource folder (50 x 50 in square brackets, 18 x 18 in round ones), line breaks become "<br>", inside the
// fixed page template. Everything typed is escaped: text as HTML, each link as a script string inside an
// HTML attribute, so a body can neither add markup nor run script.
std::string classSpaceBodyHtml(std::string_view body);

// The folder the page's pictures are in and its base address points at.
std::filesystem::path classSpaceBodyResourceFolder();

// What the page's link hook opens: for an address holding "playvideo:*&%5E" (a tapped link, as the web
// view escapes it), the text after those 15 characters when it is an http or https address; nothing for
// any other navigation, which then proceeds.
struct ClassSpaceLinkHook {
    bool hooked = false;                // the navigation is a tapped link and is cancelled
    std::optional<std::string> target;  // the address to open outside the app, when it is a web address
};
ClassSpaceLinkHook classSpaceBodyLinkHook(std::string_view requestedUrl);

}  // namespace lumesca
