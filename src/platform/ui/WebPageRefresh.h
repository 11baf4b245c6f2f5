#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/WebPage.h"

namespace ui {

// A refresh value ("5", "5; next.html", "0; URL = 'next.html'") read as HTML reads it: whole seconds (a
// fraction is read past and dropped), then, after a ";", "," or white space, the address, with or without
// "url" and "=" before it (white space around them allowed) and quotes around it. The address is as
// written, empty when the value names none; nothing when the value starts with no delay.
std::optional<WebPageRefresh> parsedWebPageRefresh(std::string_view content);

}  // namespace ui
