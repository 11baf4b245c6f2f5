/*
 * Walks a tag's attributes with one cursor that moves only forward: each read skips separators,
 * takes a name, and takes a value if "=" follows. Finding the tag's end runs the same reads to
 * exhaustion, so a ">" inside a quoted value does not end the tag.
 */
#include "platform/ui/WebPageMarkupAttributes.h"

#include <algorithm>

#include "platform/os/AsciiCase.h"
#include "platform/ui/WebPageMarkupBounds.h"

namespace ui {

std::optional<std::pair<std::string, std::string>> MarkupAttributes::next() {
    while (at_ < markup_.size() && (isMarkupSpace(markup_[at_]) || markup_[at_] == '/')) {
        ++at_;
    }
    if (at_ >= markup_.size() || markup_[at_] == '>') {
        return std::nullopt;
    }
    // A name's first character is its own whatever it is, an "=" too.
    const std::size_t nameStart = at_++;
    while (at_ < markup_.size() && !isMarkupSpace(markup_[at_]) && markup_[at_] != '=' &&
           markup_[at_] != '>' && markup_[at_] != '/') {
        ++at_;
    }
    std::string name = os::asciiLowercase(markup_.substr(nameStart, at_ - nameStart));
    skipSpaces();
    if (at_ >= markup_.size() || markup_[at_] != '=') {
        // An attribute without "=" gets an empty value; the cursor already stands at whatever
        // follows the spaces.
        return std::pair{std::move(name), std::string()};
    }
    ++at_;
    skipSpaces();
    return std::pair{std::move(name), value()};
}

std::size_t MarkupAttributes::tagEnd() {
    while (next()) {
    }
    // The cursor rests on the ">" or at the markup's end, where the minimum keeps the result in
    // range.
    return std::min(at_ + 1, markup_.size());
}

void MarkupAttributes::skipSpaces() {
    while (at_ < markup_.size() && isMarkupSpace(markup_[at_])) {
        ++at_;
    }
}

std::string MarkupAttributes::value() {
    if (at_ < markup_.size() && (markup_[at_] == '"' || markup_[at_] == '\'')) {
        const char quote = markup_[at_++];
        // With no closing quote, the value runs to the end of the markup.
        const std::size_t end = std::min(markup_.find(quote, at_), markup_.size());
        std::string quoted(markup_.substr(at_, end - at_));
        at_ = std::min(end + 1, markup_.size());
        return quoted;
    }
    const std::size_t start = at_;
    // A "/" does not stop an unquoted value: "a=1/>" gives "1/".
    while (at_ < markup_.size() && !isMarkupSpace(markup_[at_]) && markup_[at_] != '>') {
        ++at_;
    }
    return std::string(markup_.substr(start, at_ - start));
}

}  // namespace ui
