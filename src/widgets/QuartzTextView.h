#pragma once

#include "platform/ui/TextView.h"

namespace lumesca {

// A read-only text view on blue, without scroll indicators, that draws a small "smile" picture in its
// top left corner.
class QuartzTextView : public ui::TextView {
  public:
    using ui::TextView::TextView;
    void init() override;
    void drawContent(ui::Canvas& canvas) const override;
};

}  // namespace lumesca
