#pragma once

namespace lumesca::test {

// The share of a long test's rounds this run does, when ctest runs the test as several entries
// (LUMESCA_TEST_PART=<index>/<count>, set by the build); the whole test when nothing says so.
struct TestPart {
    int index = 0;
    int count = 1;

    // Whether round `round` (counting from 0) is this part's.
    [[nodiscard]] bool owns(long long round) const { return round % count == index; }
};

// This run's part; the whole test when LUMESCA_TEST_PART is unset or not "<index>/<count>" with
// 0 <= index < count.
TestPart testPart();

}  // namespace lumesca::test
