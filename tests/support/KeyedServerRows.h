#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lumesca::test {

// What a paged list's server holds: the row ids of each key (a search, a filter, a grade), newest first,
// answered a page at a time; a key's pages may fail, and a row may arrive on top of a key. The server's
// thread reads it while the test changes it on the main thread.
class KeyedServerRows {
  public:
    // `rowsOf(key)` makes the ids a key holds when it is first asked for.
    explicit KeyedServerRows(std::function<std::vector<std::string>(const std::string& key)> rowsOf)
        : rowsOf_(std::move(rowsOf)) {}

    // The ids of `key` from index `start`, `count` at most; none when the key's pages fail.
    std::optional<std::vector<std::string>> page(const std::string& key, std::size_t start,
                                                 std::size_t count) {
        const std::scoped_lock lock(mutex_);
        if (failing_.count(key) != 0) {
            return std::nullopt;
        }
        const auto& rows = rowsLocked(key);
        std::vector<std::string> ids;
        for (std::size_t at = start; at < rows.size() && ids.size() < count; ++at) {
            ids.push_back(rows[at]);
        }
        return ids;
    }
    void fail(const std::string& key, bool failing) {
        const std::scoped_lock lock(mutex_);
        if (failing) {
            failing_.insert(key);
        } else {
            failing_.erase(key);
        }
    }
    // Something new heads the key's rows: every row after it moves down one.
    void putOnTop(const std::string& key, const std::string& id) {
        const std::scoped_lock lock(mutex_);
        auto& rows = rowsLocked(key);
        rows.insert(rows.begin(), id);
    }

  private:
    std::vector<std::string>& rowsLocked(const std::string& key) {
        const auto found = rows_.find(key);
        return found != rows_.end() ? found->second : rows_.emplace(key, rowsOf_(key)).first->second;
    }

    const std::function<std::vector<std::string>(const std::string&)> rowsOf_;
    std::mutex mutex_;  // guards the members below
    std::map<std::string, std::vector<std::string>> rows_;
    std::set<std::string> failing_;
};

}  // namespace lumesca::test
