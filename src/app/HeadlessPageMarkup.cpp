/*
 * Builds small HTML pages around a plain text or a picture's address, each passed through HTML
 * escaping before it joins the markup.
 */
#include "HeadlessPageMarkup.h"

#include "foundation/StringHtml.h"

namespace lumesca::app {

std::string headlessPlainTextMarkup(const std::string& text) {
    return "<pre>" + StringHtml::htmlEscapedString(text) + "</pre>";
}

std::string headlessPictureMarkup(const std::string& address) {
    return "<body style=\"margin:0\"><img src=\"" + StringHtml::htmlEscapedString(address) + "\"></body>";
}

}  // namespace lumesca::app
