#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ui {

// Reads a tag's attributes from just past its name to its end, as HTML's tokenizer reads them.
class MarkupAttributes {
  public:
    MarkupAttributes(std::string_view markup, std::size_t at) : markup_(markup), at_(at) {}

    // The next attribute, its name folded to lower case; nothing at the tag's end.
    std::optional<std::pair<std::string, std::string>> next();

  private:
    void skipSpaces();
    std::string value();

    std::string_view markup_;
    std::size_t at_;
};

}  // namespace ui
