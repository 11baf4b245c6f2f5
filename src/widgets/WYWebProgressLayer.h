#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace os {
class Timer;
}

namespace lumesca {

// The thin bar that shows a web page loading: it grows quickly to 80 % of its width while the page loads,
// then crawls, fills at once when the load ends and goes away a quarter second later. It is set up for the
// frame it is made with and stays empty until startLoad. Main thread only.
class WYWebProgressLayer : public ui::View {
  public:
    static constexpr double kTickInterval = 0.006;
    static constexpr double kFastGrowth = 0.01;
    static constexpr double kSlowGrowth = 0.002;
    static constexpr double kSlowdownPoint = 0.8;
    static constexpr double kRemovalDelay = 0.25;

    using ui::View::View;
    ~WYWebProgressLayer() override;
    void init() override;

    void startLoad();
    void finishedLoad();
    void closeTimer();

    // The drawn share of the width; it may pass 1 while the timer runs, which draws as a full bar.
    double strokeEnd() const { return strokeEnd_; }
    double plusWidth() const { return plusWidth_; }
    double lineWidth() const { return lineWidth_; }
    const ui::Color& strokeColor() const { return strokeColor_; }
    bool hasTimer() const { return timer_ != nullptr; }

    void drawContent(ui::Canvas& canvas) const override;

  private:
    void pathChanged();

    std::shared_ptr<os::Timer> timer_;
    double strokeEnd_ = 0;
    double plusWidth_ = kFastGrowth;
    double lineWidth_ = 0;
    ui::Color strokeColor_ = ui::Color::blue();
};

}  // namespace lumesca
