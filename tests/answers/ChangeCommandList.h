#pragma once

#include <string>
#include <vector>

namespace lumesca::test {

// Where a change command stands with the rule that its answer belongs to its record, not to its page.
enum class ChangeReach {
    Tested,       // a screen sends it, and ChangeAnswersTest sends it from there and leaves the page
    Sound,        // a screen sends it, and nothing a page left behind loses: why says so
    Waited,       // a screen sends it and covers itself until the answer, so it cannot be left first
                  // (ChangeWaitTest tries each)
    Open,         // a screen sends it, and its answer still acts only through its page: why says what a
                  // person sees, for whoever takes it up next
    Unreachable,  // no screen sends it
};

// One change command of the client's table (a row marked as changing what the server holds), by the name
// its row sends.
struct ListedChange {
    std::string command;
    ChangeReach reach;
    std::string why;
};

// Every change command, once each: what the coverage test holds against the client's table.
const std::vector<ListedChange>& changeCommandList();

}  // namespace lumesca::test
