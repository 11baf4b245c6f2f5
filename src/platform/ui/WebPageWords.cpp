#include "platform/ui/WebPageWords.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace ui {
namespace {

bool webPageWordsIsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One stretch between two break opportunities: its words, and each white-space character alone.
void webPageWordsSplitStretch(std::string_view stretch, const WebPageWords::Piece& word,
                              const WebPageWords::Piece& space) {
    std::size_t start = 0;
    for (std::size_t at = 0; at < stretch.size(); ++at) {
        // Multi-byte UTF-8 sequences hold no ASCII byte, so a space found here is a whole character.
        if (!webPageWordsIsSpace(stretch[at])) {
            continue;
        }
        if (at > start) {
            word(stretch.substr(start, at - start));
        }
        space(stretch.substr(at, 1));
        start = at + 1;
    }
    if (start < stretch.size()) {
        word(stretch.substr(start));
    }
}

struct WebPageWordsTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

}  // namespace

WebPageWords::WebPageWords() {
    UErrorCode status = U_ZERO_ERROR;
    lines_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        lines_.reset();
    }
}

WebPageWords::~WebPageWords() = default;

void WebPageWords::split(std::string_view text, const Piece& word, const Piece& space) {
    UErrorCode status = U_ZERO_ERROR;
    // On the stack: a page splits every run of its text, and a text opened on nothing is one allocation more.
    UText utf8Text = UTEXT_INITIALIZER;
    const std::unique_ptr<UText, WebPageWordsTextCloser> utf8(
        utext_openUTF8(&utf8Text, text.data(), static_cast<int64_t>(text.size()), &status));
    if (lines_) {
        lines_->setText(utf8.get(), status);
    }
    if (!lines_ || U_FAILURE(status)) {
        webPageWordsSplitStretch(text, word, space);
        return;
    }
    // On UTF-8 text the boundaries are byte offsets. The iterator keeps pointing into `text` afterwards, but
    // reads it only until it is given the next text.
    int32_t start = lines_->first();
    for (int32_t end = lines_->next(); end != icu::BreakIterator::DONE; start = end, end = lines_->next()) {
        webPageWordsSplitStretch(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), word, space);
    }
}

}  // namespace ui
