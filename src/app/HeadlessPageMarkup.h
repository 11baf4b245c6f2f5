#pragma once

#include <string>

namespace lumesca::app {

// The markup that shows a text document as a phone's web view does: its lines as they are, in a fixed
// face, nothing in it read as markup.
std::string headlessPlainTextMarkup(const std::string& text);

// The markup that shows a picture on its own, by the address the page holder finds it under.
std::string headlessPictureMarkup(const std::string& address);

}  // namespace lumesca::app
