/*
 * Filters each announced change as it is heard, then either runs the follow's step at once or
 * keeps the change until screenAppears runs it. Kept changes name their follow by its position in
 * follows_, so follows are only ever appended, never removed or reordered.
 */
#include "screens/ChangeFollower.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

namespace lumesca {

ChangeFollower::ChangeFollower(std::function<bool()> shows) : shows_(std::move(shows)) {}

std::size_t ChangeFollower::follow(Concerns concerns, Step step, Replay replay) {
    follows_.push_back({std::move(concerns), std::move(step), replay});
    return follows_.size() - 1;
}

void ChangeFollower::heard(std::size_t index, const nlohmann::json& change) {
    if (index >= follows_.size()) {
        return;
    }
    const Follow& follow = follows_[index];
    if (follow.concerns && !follow.concerns(change)) {
        return;
    }
    if (shows_()) {
        // A copy: the step may add follows, which moves the list.
        const Step step = follow.step;
        step(change);
        return;
    }
    switch (follow.replay) {
        case Replay::Never:
            return;
        case Replay::Once:
            // The earlier entry is dropped and the new one appended, so a follow's turn comes from
            // its latest change: hearing follows 0, 1, 0 replays 1, then 0.
            std::erase_if(kept_, [index](const Kept& kept) { return kept.index == index; });
            break;
        case Replay::EachChange:
            if (std::ranges::any_of(kept_, [index, &change](const Kept& kept) {
                    return kept.index == index && *kept.change == change;
                })) {
                return;
            }
            break;
    }
    kept_.push_back({index, std::make_shared<const nlohmann::json>(change)});
}

bool ChangeFollower::screenAppears() {
    // Taken out first: a step may hear another announcement, which then counts for the screen as shown.
    const auto kept = std::exchange(kept_, {});
    for (const auto& [index, change] : kept) {
        const Step step = follows_[index].step;
        step(*change);
    }
    return !kept.empty();
}

}  // namespace lumesca
