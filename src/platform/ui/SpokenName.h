#pragma once

#include <string>
#include <string_view>

namespace ui {

class View;

// What a screen reader reads out for a view a person can act on, as the phone derives it: the accessibility
// label the screen gave it, else
// - a text field's placeholder (a search bar's field included);
// - a label's text;
// - a page control's page, "第 2 页，共 3 页";
// - another control's text as shown: a button's title in its current state, a page link's words;
// - the words of the labels inside a view that draws its own (a tappable picture with a caption);
// empty when there is none of them.
std::string spokenName(const View& view);

// Whether a screen reader stops on `view` as one element a person can act on, that a finger can reach (shown
// and taking touches, as every view around it): a control, a text view that takes typing, or whatever else
// answers a single tap (an enabled tap recognizer with an action that takes the touch: a picture, a label
// such as a section's "更多 >", a plain view), unless it is a scroll view or holds such elements itself,
// which the reader stops on instead. What lies inside a control is read out as part of it, and what lies in a view whose
// accessibility elements are hidden is left out.
bool isAccessibilityElement(const View& view);

// The name of a control repeated in every row of a list, as a phone's reader gives it: the row's person or
// item first, then what the control is ("王老师，头像"; "李小明家长，打电话"); the control alone for a row
// that has no name.
std::string spokenInRow(std::string_view row, std::string_view control);

}  // namespace ui
