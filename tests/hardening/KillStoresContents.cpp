#include "KillStoresContents.h"

#include "KillGenerations.h"

namespace lumesca::test {
namespace {

// A chain writes its first generation and the few after it, and another chain's lie a thousand away: what is
// farther than this from the generation asked for belongs to a chain that is over.
constexpr long long kKillStoresContentsChainReach = 100;

}  // namespace

std::shared_ptr<const std::string> KillStoresContents::document(long long generation) {
    return find(documents_, kill_generations::document, generation);
}

std::shared_ptr<const std::string> KillStoresContents::picture(long long generation) {
    return find(pictures_, kill_generations::picture, generation);
}

std::shared_ptr<const std::string> KillStoresContents::find(Made& made, std::string (*make)(long long),
                                                            long long generation) {
    std::lock_guard lock(mutex_);
    if (const auto found = made.find(generation); found != made.end()) {
        return found->second;
    }
    std::erase_if(made, [generation](const auto& entry) {
        return entry.first < generation - kKillStoresContentsChainReach ||
               entry.first > generation + kKillStoresContentsChainReach;
    });
    auto content = std::make_shared<const std::string>(make(generation));
    made.emplace(generation, content);
    return content;
}

}  // namespace lumesca::test
