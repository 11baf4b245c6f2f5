#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sdk {
class RichTextView;
}

namespace lumesca::test {

class UiDriver;

// An editor with emoji as a person uses it: its text view, how they pick the emoji at a position of the
// emoji panel, and how they send; `send` answers the text that went out, empty when nothing did.
struct EmojiBar {
    std::shared_ptr<sdk::RichTextView> text;
    std::function<void(int position)> pickEmoji;
    std::function<std::string()> send;
};

// Positions of the emoji panel under the topic emoji table that ScopedEmojiBarTable sets.
inline constexpr int kEmojiBarSmile = 0;  // "[#微笑]"
inline constexpr int kEmojiBarCry = 1;    // "[#大哭]"

// The topic emoji table of the positions above, for as long as it lives.
class ScopedEmojiBarTable {
  public:
    ScopedEmojiBarTable();
    ScopedEmojiBarTable(const ScopedEmojiBarTable&) = delete;
    ScopedEmojiBarTable& operator=(const ScopedEmojiBarTable&) = delete;
    ~ScopedEmojiBarTable();
};

// Types, moves the caret, picks emoji and deletes in `bar` wherever an emoji may stand (before, after and
// over emoji, with characters of two units), each case from an empty bar, and expects what is sent to be
// what the bar shows, with the emoji's codes in place of their pictures. The topic emoji table holds the
// two codes above while it runs and is taken away after.
void expectWhatIsSentIsWhatTheBarShows(UiDriver& driver, const EmojiBar& bar);

}  // namespace lumesca::test
