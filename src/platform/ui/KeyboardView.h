#pragma once

#include "platform/ui/View.h"

namespace ui {

class Canvas;

// The standard keyboard as a phone draws it where it stands: letter keys in three staggered rows and a row
// of "123", space and return below, white keys with a darker lip on the keyboard's light grey, shift and
// delete in the darker grey of the function keys. It takes no touches: typing goes through the text
// inputs, and the keyboard only makes a picture of a screen being typed in look like one. Main thread only.
class KeyboardView : public View {
  public:
    using View::View;

    // The keys, laid out for the width and height the view was made with.
    void init() override;
    // The shift arrow and the delete mark, over their keys.
    void drawAboveSubviews(Canvas& canvas) const override;

  private:
    Rect shiftKey_;
    Rect deleteKey_;
};

}  // namespace ui
