#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewAnimation.h"

namespace ui {

class View;

// Runs view animations the headless way: the changes apply at once, and the completion runs on the main
// loop once delay + duration have passed on the process clock, so a manual clock decides when. Views
// changed inside an animation block count as animating until then. Main thread only.
class Animator {
  public:
    static Animator& shared();

    void run(double duration, double delay, AnimationChanges changes, AnimationCompletion completion);
    void runWithoutAnimation(const AnimationChanges& changes);
    void noteChange(View& view);

    // Runs `finish` on the main loop once `duration` has passed on the process clock, as a motion of the
    // screen that is under way until then: a screen's transition, the keyboard's slide, an animated scroll.
    void finishAfter(double duration, std::function<void()> finish);
    // Whether anything on screen is still moving: an animation, transition or slide that has not finished
    // (one whose finish was dropped with the loop's work counts as finished).
    bool isMoving() const { return motions_.use_count() > 1; }

  private:
    Animator() = default;

    struct Block {
        std::vector<std::weak_ptr<View>> views;
        std::vector<const View*> seen;
    };

    std::vector<Block> open_;
    int suspended_ = 0;
    // Held by every motion's pending finish: each copy beyond this one is a motion under way, and a finish
    // that runs or is dropped lets go of it.
    std::shared_ptr<const int> motions_ = std::make_shared<const int>(0);
};

}  // namespace ui
