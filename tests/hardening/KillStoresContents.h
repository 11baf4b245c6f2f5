#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lumesca::test {

// The documents and pictures of the kill generations, each made once while its chain runs: the test's server
// sends them to the workers and the checks compare every file with them after each kill, and making a large
// one again for each costs far more than the comparison.
class KillStoresContents {
  public:
    // The document or picture of `generation`; safe from the server's threads and the test's.
    std::shared_ptr<const std::string> document(long long generation);
    std::shared_ptr<const std::string> picture(long long generation);

  private:
    using Made = std::map<long long, std::shared_ptr<const std::string>>;

    std::shared_ptr<const std::string> find(Made& made, std::string (*make)(long long), long long generation);

    std::mutex mutex_;  // guards documents_ and pictures_
    Made documents_;
    Made pictures_;
};

}  // namespace lumesca::test
