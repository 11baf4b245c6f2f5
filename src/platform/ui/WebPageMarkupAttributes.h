#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ui {

// Reads a tag's attributes from just past its name to its end, as HTML's tokenizer reads them: a quote opens
// a value only where a value begins (after "=" and any white space); inside a name or an unquoted value it is
// a character of it, and an unquoted value ends at white space or ">".
class MarkupAttributes {
  public:
    MarkupAttributes(std::string_view markup, std::size_t at) : markup_(markup), at_(at) {}

    // The next attribute, its name folded to lower case; nothing at the tag's end.
    std::optional<std::pair<std::string, std::string>> next();
    // Where the tag ends, one past its ">" (the markup's end when it is not closed), past the attributes not
    // read yet.
    std::size_t tagEnd();

  private:
    void skipSpaces();
    std::string value();

    std::string_view markup_;
    std::size_t at_;
};

}  // namespace ui
