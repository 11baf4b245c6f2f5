#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ui {
class View;
}

namespace lumesca::app {

// What shows in a view and everything visible inside it, as plain data beside its picture, so that a check
// run outside the app can judge the screen from both: one entry per shown view in drawing order (hidden
// views, faded-out views and views clipped away entirely are left out, with what is inside them), each with
//   "class", "parent" (the index of the nearest shown ancestor; -1 for the root), "frame" and "clip"
//   (the area its clipping ancestors let show) as [x, y, width, height] in the root's points,
//   "background" ("#RRGGBBAA", when it fills its frame), "control" (true for controls, with "drawn": whether
//   the control itself shows anything), "name" for each element a screen reader stops on (a control, a text
//   view that takes typing, a picture, label or view that answers a tap; see ui::isAccessibilityElement):
//   what it reads out for it, empty when it has no name (see ui::spokenName), with "does" (what its touch
//   runs: equal for controls that act alike, different for controls that do different things; see
//   ui::ActionKind), "screen" (the class of the screen whose root view it is); text views add "text",
//   "textColor", "textLines" and
//   "textFrame" (where the text's lines are drawn, which may reach past the frame); views that show a named
//   picture add "images": [{"name", "drawn"}], "drawn" false when the app has no artwork under that name.
nlohmann::json viewTreeRecord(const ui::View& root);

}  // namespace lumesca::app
