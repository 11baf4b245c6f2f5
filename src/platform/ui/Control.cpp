/*
 * Keeps a list of target-actions and turns a finger's movements into control events for them. A
 * touch starts with touchDown, may pass through touchMoved, and finishes with touchUp or
 * touchCancelled; tracking_ makes the later calls do nothing unless a touch has begun. Each step
 * updates the tracking and highlight flags before it sends events, so actions read the new state.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

// An empty action is dropped, because calling an empty std::function throws when the event is
// sent.
void Control::addTargetOfKind(const void* target, ControlEvent events, std::string kind, Action action) {
    if (action) {
        targets_.push_back({target, events, std::make_shared<Action>(std::move(action)), std::move(kind)});
    }
}

// Clears the given bits and drops an entry only when none are left: one added for TouchDown |
// TouchUpInside and removed for TouchDown still hears TouchUpInside.
void Control::removeTarget(const void* target, ControlEvent events) {
    const auto mask = static_cast<std::uint32_t>(events);
    for (auto& entry : targets_) {
        if (target == nullptr || entry.target == target) {
            entry.events = static_cast<ControlEvent>(static_cast<std::uint32_t>(entry.events) & ~mask);
        }
    }
    std::erase_if(targets_,
                  [](const Target& entry) { return static_cast<std::uint32_t>(entry.events) == 0; });
}

bool Control::hasActions(ControlEvent events) const {
    return std::any_of(targets_.begin(), targets_.end(),
                       [events](const Target& entry) { return intersects(entry.events, events); });
}

// A null target matches only actions added with a null target here, whereas removeTarget takes
// null to mean every entry.
std::shared_ptr<const Control::Action> Control::actionFor(const void* target, ControlEvent events) const {
    const auto found = std::find_if(targets_.begin(), targets_.end(), [target, events](const Target& entry) {
        return entry.target == target && intersects(entry.events, events);
    });
    return found == targets_.end() ? nullptr : found->action;
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    const auto keepAlive = selfAs(this);
    // Looping over a copy lets an action add or remove targets without invalidating the iteration.
    // A target removed midway is still called in this round, and an added one waits for the next
    // event.
    const auto targets = targets_;
    for (const auto& entry : targets) {
        if (intersects(entry.events, events)) {
            (*entry.action)(*this);
        }
    }
}

std::vector<std::string> Control::actionKinds(ControlEvent events) const {
    std::vector<std::string> kinds;
    for (const auto& entry : targets_) {
        if (intersects(entry.events, events)) {
            kinds.push_back(entry.kind);
        }
    }
    return sortedActionKinds(std::move(kinds));
}

void Control::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        stateDidChange();
    }
}

void Control::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        stateDidChange();
    }
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        stateDidChange();
    }
}

// The flags combine freely: a control both disabled and selected gives 2 | 4 = 6.
ControlState Control::state() const {
    auto bits = static_cast<std::uint32_t>(ControlState::Normal);
    if (highlighted_) {
        bits |= static_cast<std::uint32_t>(ControlState::Highlighted);
    }
    if (!enabled_) {
        bits |= static_cast<std::uint32_t>(ControlState::Disabled);
    }
    if (selected_) {
        bits |= static_cast<std::uint32_t>(ControlState::Selected);
    }
    return static_cast<ControlState>(bits);
}

void Control::setContentHorizontalAlignment(ControlContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ControlContentVerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::touchDown(Point location) {
    // A second touch down during a touch is ignored, so the first one keeps its tracking state.
    if (!enabled_ || tracking_) {
        return;
    }
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    beginTracking(location);
    sendActionsForControlEvents(ControlEvent::TouchDown);
}

void Control::touchMoved(Point location) {
    if (!tracking_) {
        return;
    }
    const bool inside = pointInside(location);
    // The old value must be read before it is overwritten, as the pair shows whether the finger
    // crossed the edge. A crossing sends its enter or exit event first, then the inside or outside
    // event that every move sends.
    const bool wasInside = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    continueTracking(location);
    if (inside != wasInside) {
        sendActionsForControlEvents(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
    }
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchUp(Point location) {
    if (!tracking_) {
        return;
    }
    const bool inside = pointInside(location);
    // Tracking ends before the hook and the actions run, so an action that looks at isTracking()
    // gets false.
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    endTracking(location, inside);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchCancelled() {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace ui
