#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace ui {

// Cuts a page's text into the pieces a line may break between, as the phone's browser does: by the
// Unicode line-breaking rules (ICU), so Chinese breaks between characters but not before a closing
// punctuation mark, and Latin words stay whole. Each white-space character (space, tab, line feed, carriage
// return, form feed) is a piece of its own, for the layout to collapse or keep as the page's style says.
class WebPageWords {
  public:
    using Piece = std::function<void(std::string_view)>;

    WebPageWords();
    ~WebPageWords();
    WebPageWords(const WebPageWords&) = delete;
    WebPageWords& operator=(const WebPageWords&) = delete;

    // Calls `word` and `space` for the pieces of UTF-8 `text`, in order.
    void split(std::string_view text, const Piece& word, const Piece& space);

  private:
    std::unique_ptr<icu::BreakIterator> lines_;
};

}  // namespace ui
