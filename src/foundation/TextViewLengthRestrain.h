#pragma once

#include <cstddef>

namespace ui {
class TextView;
}

// Keeping a text view within a length.
namespace lumesca::TextViewLengthRestrain {

// Cuts the text view's text to its first `maxLength` UTF-16 units, on whole characters, when it is
// longer. With a simplified-Chinese keyboard the text is left alone while a composition is open, so that
// pinyin being typed is not cut in half.
void restrainLengthTo(ui::TextView& textView, std::size_t maxLength);

}  // namespace lumesca::TextViewLengthRestrain
