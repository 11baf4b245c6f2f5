/*
 * Keeps track of which views an animation block touches and for how long. run applies the changes
 * at once, while noteChange records the reported views in the innermost open block; those views
 * then count as in flight until a delayed call ends the animation and runs the completion.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <utility>

#include "platform/os/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

Animator& Animator::shared() {
    static Animator animator;
    return animator;
}

void Animator::run(double duration, double delay, AnimationChanges changes, AnimationCompletion completion) {
    // Blocks form a stack, so a run nested inside changes collects its own views and the outer
    // block carries on afterwards.
    open_.emplace_back();
    if (changes) {
        changes();
    }
    auto views = std::move(open_.back().views);
    open_.pop_back();
    for (const auto& weak : views) {
        if (auto view = weak.lock()) {
            // A count, not a flag, lets animations overlap: with runs of 0.2 and 0.5 seconds it
            // goes from 2 to 1 to 0.
            ++view->animationsInFlight_;
        }
    }
    // Negative times count as zero, so a delay of -1 with a duration of 0.3 waits 0.3 seconds.
    os::dispatch_after(std::max(0.0, delay) + std::max(0.0, duration),
                       [views = std::move(views), completion = std::move(completion), motion = motions_] {
                           for (const auto& weak : views) {
                               if (auto view = weak.lock()) {
                                   --view->animationsInFlight_;
                               }
                           }
                           if (completion) {
                               completion(true);
                           }
                       });
}

void Animator::finishAfter(double duration, std::function<void()> finish) {
    os::dispatch_after(std::max(0.0, duration), [finish = std::move(finish), motion = motions_] {
        if (finish) {
            finish();
        }
    });
}

void Animator::runWithoutAnimation(const AnimationChanges& changes) {
    // Counted so that nested calls stay suspended until the outermost one ends.
    ++suspended_;
    if (changes) {
        changes();
    }
    --suspended_;
}

void Animator::noteChange(View& view) {
    if (open_.empty() || suspended_ > 0) {
        return;
    }
    auto& block = open_.back();
    // One entry per view and block keeps the count at one step up and one step down.
    if (std::find(block.seen.begin(), block.seen.end(), &view) != block.seen.end()) {
        return;
    }
    // A view that no shared_ptr owns cannot be held weakly, so it is left out.
    auto shared = view.weak_from_this().lock();
    if (!shared) {
        return;
    }
    block.seen.push_back(&view);
    block.views.push_back(std::static_pointer_cast<View>(std::static_pointer_cast<Responder>(shared)));
}

}  // namespace ui
