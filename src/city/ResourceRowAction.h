#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace lumesca {

struct ResourceModel;

// What a resource row's "观看" and "下载" do: a video plays in the full-screen player made by name, a file
// goes to the system to open. Only http and https addresses go anywhere; any other is refused with a log
// line, and so is "观看" while no player is registered.
class ResourceRowAction {
  public:
    static constexpr const char* kVideoPlayerClass = "IJKPlayerController";

    ResourceRowAction() = delete;

    // The row's action button was tapped: `buttonTitle` is its title, `playerTitle` the player's title.
    static void perform(const std::shared_ptr<ui::ViewController>& presenter, const ResourceModel& model,
                        const std::string& buttonTitle, const std::optional<std::string>& playerTitle);
};

}  // namespace lumesca
