#pragma once

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace lumesca {

// The province list, asked of the server once and kept for the rest of the run.
class SkolvaProviceHelper {
  public:
    // Receives the provinces, or nothing when the request failed.
    using ProvinceBlock = std::function<void(const std::optional<nlohmann::json>& provinces)>;

    static SkolvaProviceHelper& shareHelper();

    // Answers from the cache when it holds a list; otherwise asks the server and caches a successful
    // reply's "province_list". A failure leaves the cache empty, so the next call asks again.
    void getProvice(ProvinceBlock callback);

    const std::optional<nlohmann::json>& provinces() const { return provinces_; }
    void resetForTesting() { provinces_.reset(); }

  private:
    SkolvaProviceHelper() = default;

    std::optional<nlohmann::json> provinces_;
};

}  // namespace lumesca
