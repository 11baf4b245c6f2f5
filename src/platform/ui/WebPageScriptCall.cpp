/*
 * Accepts a script only if all of it is a single call, by reading name, bracket, literals and
 * closing bracket in turn. The reader skips white space before each piece, and the first piece
 * that does not fit ends the parse with nothing. No expression is evaluated.
 */
#include "platform/ui/WebPageScriptCall.h"

#include <cctype>

namespace ui {
namespace {

class ScriptCallReader {
  public:
    explicit ScriptCallReader(std::string_view text) : text_(text) {}

    void skipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }
    // White space is skipped even when `c` is not found, which is harmless as the other reads skip
    // it too.
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool atEnd() {
        skipSpace();
        return at_ == text_.size();
    }
    // A name such as "chooseSchool" or "window.app.choose".
    std::string name() {
        skipSpace();
        std::string read;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                      text_[at_] == '_' || text_[at_] == '$' || text_[at_] == '.')) {
            read += text_[at_++];
        }
        return read;
    }
    std::optional<std::string> literal() {
        skipSpace();
        if (at_ >= text_.size()) {
            return std::nullopt;
        }
        const char quote = text_[at_];
        if (quote == '\'' || quote == '"') {
            return quoted(quote);
        }
        std::string read;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                      text_[at_] == '.' || text_[at_] == '-' || text_[at_] == '+')) {
            read += text_[at_++];
        }
        // An empty run means no literal starts here, so "f(1,)" is refused after its comma.
        return read.empty() ? std::nullopt : std::optional(read);
    }

  private:
    std::optional<std::string> quoted(char quote) {
        std::string read;
        // Starts past the opening quote, where literal() left the position.
        for (++at_; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (c == quote) {
                ++at_;
                return read;
            }
            if (c == '\\' && at_ + 1 < text_.size()) {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the string: 'it\'s' gives it's.
                c = text_[++at_];
            }
            read += c;
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<WebPageScriptCall> WebPageScriptCall::parse(std::string_view script) {
    ScriptCallReader reader(script);
    WebPageScriptCall call;
    call.function = reader.name();
    if (call.function.starts_with("window.")) {
        // Seven is the length of "window.", so "window.app.choose" becomes "app.choose".
        call.function.erase(0, 7);
    }
    if (call.function.empty() || !reader.take('(')) {
        return std::nullopt;
    }
    // An empty argument list is settled first, because the loop expects at least one literal.
    if (!reader.take(')')) {
        do {
            auto argument = reader.literal();
            if (!argument) {
                return std::nullopt;
            }
            call.arguments.push_back(std::move(*argument));
        } while (reader.take(','));
        if (!reader.take(')')) {
            return std::nullopt;
        }
    }
    // The semicolon is optional, so the result is not looked at.
    reader.take(';');
    // Anything left over refuses the whole script, as in "a(); b()", rather than running its first
    // call alone.
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return call;
}

}  // namespace ui
