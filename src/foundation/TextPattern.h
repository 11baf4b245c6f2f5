#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextRange.h"

namespace lumesca {

class IcuRegex;

// A regular expression in the phone's syntax (ICU's), found in UTF-8 or UTF-16 text, with each match's
// place given in UTF-16 units as the phone counts text positions. Compiled once and immutable, so one
// instance serves every thread; the header keeps ICU out of the code that uses it.
class TextPattern {
  public:
    enum Option : unsigned { CaseInsensitive = 1u << 0 };

    struct Match {
        ui::TextRange range;
        std::string text;
        bool operator==(const Match&) const = default;
    };

    // Nothing when the pattern does not compile (logged at debug level).
    static std::optional<TextPattern> compile(std::string_view pattern, unsigned options = 0);

    // Every match, in order of position.
    std::vector<Match> matches(std::string_view text) const;
    std::vector<Match> matches(std::u16string_view units) const;

  private:
    explicit TextPattern(std::shared_ptr<const IcuRegex> regex) : regex_(std::move(regex)) {}

    std::shared_ptr<const IcuRegex> regex_;
};

}  // namespace lumesca
