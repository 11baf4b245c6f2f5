#pragma once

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

  private:
    Animator() = default;

    struct Block {
        std::vector<std::weak_ptr<View>> views;
        std::vector<const View*> seen;
    };

    std::vector<Block> open_;
    int suspended_ = 0;
};

}  // namespace ui
