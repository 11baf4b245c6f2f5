#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumesca {
namespace {

// The sanitized build leaves some undefined-behaviour checks out of the system's headers to build faster;
// these are the ones it keeps there, because our code can hand those libraries what trips them. Each case
// does its undefined deed inside a library's own code, and the process must end with the sanitizer's report.
struct SanitizedBuildBase {
    virtual ~SanitizedBuildBase() = default;
};
struct SanitizedBuildDerived : SanitizedBuildBase {
    int extra = 0;
};
struct SanitizedBuildHolder {
    std::array<int, 2> values{};
    std::array<int, 4> after{};  // so that the index lands inside the object, where only the check sees it
};

struct SanitizedBuildCase {
    const char* name;
    int (*deed)(int one);  // `one` is 1, a number the compiler cannot know
    const char* report;
};

const SanitizedBuildCase kSanitizedBuildCases[] = {
    {"a reply's number too large for an int, read through the JSON library",
     [](int one) { return nlohmann::json(1e300 * one).get<int>(); }, "outside the range of representable"},
    {"a sum that overflows inside a standard algorithm",
     [](int one) {
         const std::vector<int> values{INT_MAX, one};
         return std::accumulate(values.begin(), values.end(), 0);
     },
     "signed integer overflow"},
    {"a shared pointer cast to a class its object is not",
     [](int one) {
         const std::shared_ptr<SanitizedBuildBase> base = std::make_shared<SanitizedBuildBase>();
         return std::static_pointer_cast<SanitizedBuildDerived>(base)->extra + one;
     },
     "downcast of address"},
    {"an index past a standard array inside a larger object",
     [](int one) {
         SanitizedBuildHolder holder;
         return holder.values[static_cast<std::size_t>(one) + 2];
     },
     "out of bounds"},
};

int sanitizedBuildOne() {
    // Read at run time, so that no case is folded away.
    static volatile int one = 1;
    return one;
}

TEST(SanitizedBuildDeathTest, TheChecksKeptInTheSystemsHeadersEndTheProcess) {
#ifndef LUMESCA_UNDEFINED_BEHAVIOUR_CHECKS
    GTEST_SKIP() << "a build without the undefined-behaviour sanitizer";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& testCase : kSanitizedBuildCases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_DEATH(testCase.deed(sanitizedBuildOne()), std::string("runtime error: .*") + testCase.report);
    }
}

}  // namespace
}  // namespace lumesca
