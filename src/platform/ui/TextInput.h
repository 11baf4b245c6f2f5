#pragma once

#include <string_view>

namespace ui {

// What the keyboard's return key says.
enum class ReturnKeyType { Default, Go, Next, Done, Search, Send };

// Which keys the keyboard offers.
enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress, URL, DecimalPad, ASCIICapable };

// What a person's keyboard does to a text field or text view. Each typed character goes through the
// input's delegate as a separate edit, so a refusal holds for exactly that key.
class TextInput {
  public:
    virtual ~TextInput() = default;

    // Takes the keyboard (becomes first responder); false when the input refuses.
    virtual bool focus() = 0;
    virtual void typeText(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    virtual void pressReturn() = 0;
};

}  // namespace ui
