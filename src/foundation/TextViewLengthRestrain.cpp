/*
 * Applies a UTF-16 length limit to the current text of a text view, writing it back only when it
 * is too long, so a text within the limit is not set again.
 */
#include "foundation/TextViewLengthRestrain.h"

#include "foundation/Utf16.h"
#include "platform/ui/TextView.h"

namespace lumesca::TextViewLengthRestrain {
namespace {

constexpr const char* kSimplifiedChineseKeyboard = "zh-Hans";

}  // namespace

void restrainLengthTo(ui::TextView& textView, std::size_t maxLength) {
    if (textView.textInputPrimaryLanguage() == kSimplifiedChineseKeyboard && textView.markedTextRange()) {
        return;
    }
    const std::string text = textView.text();
    if (Utf16::length(text) > maxLength) {
        textView.setText(Utf16::prefix(text, maxLength));
    }
}

}  // namespace lumesca::TextViewLengthRestrain
