#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// How a screen follows the announcements of the owners of the items it shows (a list, a detail, a comment
// page, a notice), so that it shows the record and never a copy of it. The owner of a change (a store or
// manager living with the account) hears every answer, writes the record and announces the change; a
// screen that follows the announcement
// - brings itself to the record at once while it shows;
// - when it is covered by another screen or hidden, keeps what it heard and brings itself to the record
//   as it next appears (viewWillAppear), once however many announcements came meanwhile;
// - opened anew while a change is out, follows it like any other, as its answer comes.
// Each follow names whether the change concerns the screen: a filter must let through the change that
// brings an item into the screen (her first comment on a post is what lists the post among her replies).
//
// A BaseViewController holds one and wires it (BaseViewController::followOwner); nothing else needs it.
// Main thread only.
class ChangeFollower {
  public:
    // Whether the announced change (the announcement's user info) concerns what the screen shows.
    using Concerns = std::function<bool(const nlohmann::json& change)>;
    // What brings the screen to the record for one change.
    using Step = std::function<void(const nlohmann::json& change)>;

    // What a screen covered or hidden keeps of several announcements of one follow for its next appearance.
    enum class Replay {
        // One run, with the last change heard: the step asks the owner or the server again, whatever changed.
        Once,
        // One run per different change heard, in the order heard: the step takes that change onto the rows.
        EachChange,
        // Nothing: the screen asks for its items again every time it appears.
        Never,
    };

    // `shows`: whether the screen shows now.
    explicit ChangeFollower(std::function<bool()> shows);

    // A new follow; answers its number, which `heard` takes.
    std::size_t follow(Concerns concerns, Step step, Replay replay);
    // An announcement of follow `index` came.
    void heard(std::size_t index, const nlohmann::json& change);
    // The screen appears: runs what was kept for it, in the order heard; whether anything ran.
    bool screenAppears();

    bool keepsChanges() const { return !kept_.empty(); }

  private:
    struct Follow {
        Concerns concerns;
        Step step;
        Replay replay;
    };
    struct Kept {
        std::size_t index;
        std::shared_ptr<const nlohmann::json> change;
    };

    std::function<bool()> shows_;
    std::vector<Follow> follows_;
    std::vector<Kept> kept_;
};

}  // namespace lumesca
