#pragma once

#include <string>

namespace ui {

class View;

// What a screen reader reads out for a view a person can act on, as the phone derives it: the accessibility
// label the screen gave it, else
// - a text field's placeholder (a search bar's field included);
// - a page control's page, "第 2 页，共 3 页";
// - another control's text as shown: a button's title in its current state, a page link's words;
// - the words of the labels inside a view that draws its own (a tappable picture with a caption);
// empty when there is none of them.
std::string spokenName(const View& view);

// Whether a screen reader stops on `view` as one element a person can act on: a control, a text view that
// takes typing, or a picture with an enabled tap recognizer, that a finger can reach (shown and taking
// touches, as every view around it). What lies inside a control is read out as part of it, and what lies
// in a view whose accessibility elements are hidden is left out.
bool isAccessibilityElement(const View& view);

}  // namespace ui
