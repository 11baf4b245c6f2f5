/*
 * Keeps a recognizer's list of actions, decides whether a gesture may start and reports state
 * changes to those actions. A subclass asks mayBegin first, then sets the location and fires,
 * because actions read their values back from the recognizer.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace ui {

void GestureRecognizer::addTargetOfKind(const void* target, std::string kind, Action action) {
    if (action) {
        targets_.push_back({target, std::make_shared<Action>(std::move(action)), std::move(kind)});
    }
}

std::vector<std::string> GestureRecognizer::actionKinds() const {
    std::vector<std::string> kinds;
    for (const auto& entry : targets_) {
        kinds.push_back(entry.kind);
    }
    return sortedActionKinds(std::move(kinds));
}

// A null target clears the whole list.
void GestureRecognizer::removeTarget(const void* target) {
    std::erase_if(targets_,
                  [target](const Target& entry) { return target == nullptr || entry.target == target; });
}

Point GestureRecognizer::locationInView(const View* other) const {
    const auto own = view();
    if (!own || other == nullptr || other == own.get()) {
        return location_;
    }
    return own->convertPoint(location_, other);
}

bool GestureRecognizer::mayBegin() {
    const auto own = view();
    if (!enabled_ || !own || !own->isReachable() || !own->gestureRecognizerShouldBegin(*this)) {
        return false;
    }
    // The delegate is asked last, once the view has agreed; without one the view's answer stands.
    const auto asker = delegate();
    return !asker || asker->gestureRecognizerShouldBegin(*this);
}

void GestureRecognizer::fire(GestureState state) {
    state_ = state;
    const auto keepAlive = weak_from_this().lock();
    // The copy shares ownership of the functions, so an action may add or remove targets during
    // the loop; one removed midway is still called this round.
    const auto targets = targets_;
    for (const auto& target : targets) {
        (*target.action)(*this);
    }
}

}  // namespace ui
