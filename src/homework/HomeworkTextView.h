#pragma once

#include <string>

#include "platform/ui/TextView.h"

namespace lumesca {

// The composers' body: a multi-line text view that remembers whether anything was ever pasted into it.
class HomeworkTextView : public ui::TextView {
  public:
    using ui::TextView::TextView;

    // Set before the pasted text goes in; nothing clears it.
    bool paste(const std::string& text) override {
        isPasted = true;
        return ui::TextView::paste(text);
    }

    bool isPasted = false;
};

}  // namespace lumesca
