/*
 * Reads a refresh value from left to right in one pass: delay, separator, optional "url=", then
 * address. A small reader holds the position, and copying it lets the "url=" part be tried without
 * losing the place.
 */
#include "platform/ui/WebPageRefresh.h"

#include <cctype>
#include <limits>
#include <string>

#include "platform/os/AsciiCase.h"
#include "platform/ui/WebPageMarkupBounds.h"

namespace ui {
namespace {

class RefreshReader {
  public:
    explicit RefreshReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    // Needs a character to be left, so callers test atEnd() first.
    char current() const { return text_[at_]; }
    void advance() { ++at_; }
    std::string_view rest() const { return text_.substr(at_); }

    void skipSpaces() {
        while (!atEnd() && isMarkupSpace(current())) {
            advance();
        }
    }
    std::string_view take(auto&& wanted) {
        const std::size_t start = at_;
        while (!atEnd() && wanted(static_cast<unsigned char>(current()))) {
            advance();
        }
        return text_.substr(start, at_ - start);
    }
    // Reads past `word` in any case when it comes next.
    bool skipWord(std::string_view word) {
        // `word` must be in lower case, since only the text is lowered. A text shorter than the
        // word simply does not match.
        if (os::asciiLowercase(rest().substr(0, word.size())) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool refreshIsDigit(unsigned char c) {
    return std::isdigit(c) != 0;
}

}  // namespace

std::optional<WebPageRefresh> parsedWebPageRefresh(std::string_view content) {
    RefreshReader reader(content);
    reader.skipSpaces();
    const std::string_view whole = reader.take(refreshIsDigit);
    // A value such as ".5" passes with no whole digits and counts as 0 seconds.
    if (whole.empty() && (reader.atEnd() || reader.current() != '.')) {
        return std::nullopt;
    }
    // A delay past what a double counts exactly is as good as never.
    static constexpr std::size_t kLongestDelayDigits = 15;
    WebPageRefresh refresh;
    // Fifteen digits stay below 2^53, so they convert exactly. The limit also keeps std::stod from
    // throwing on a number too large for a double.
    refresh.seconds = whole.empty() ? 0
                      : whole.size() > kLongestDelayDigits ? std::numeric_limits<double>::max()
                                                           : std::stod(std::string(whole));
    reader.take([](unsigned char c) { return refreshIsDigit(c) || c == '.'; });
    if (reader.atEnd()) {
        return refresh;
    }
    // A delay must end cleanly: "5x" is refused.
    if (reader.current() != ';' && reader.current() != ',' && !isMarkupSpace(reader.current())) {
        return std::nullopt;
    }
    reader.skipSpaces();
    if (!reader.atEnd() && (reader.current() == ';' || reader.current() == ',')) {
        reader.advance();
    }
    reader.skipSpaces();
    // "url", white space, "=": all of them or none.
    RefreshReader named(reader.rest());
    // For "5; urls.html" the word matches but no "=" follows, so `reader` stays put and the
    // address is "urls.html".
    if (named.skipWord("url")) {
        named.skipSpaces();
        if (!named.atEnd() && named.current() == '=') {
            named.advance();
            named.skipSpaces();
            reader = named;
        }
    }
    std::string_view address = reader.rest();
    if (!address.empty() && (address.front() == '\'' || address.front() == '"')) {
        const char quote = address.front();
        address.remove_prefix(1);
        // Text after the closing quote is dropped; with no closing quote, find() gives npos and
        // the rest is kept.
        address = address.substr(0, address.find(quote));
    }
    refresh.url = std::string(address);
    return refresh;
}

}  // namespace ui
