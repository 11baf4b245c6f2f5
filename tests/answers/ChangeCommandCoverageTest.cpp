// Every command the client's table marks as a change is in the change list, and the list names nothing else:
// a new change command cannot join the table without someone saying whether a screen sends it and whether
// its answer reaches the screens that show its item.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ChangeCommandList.h"
#include "CommandFamilyTable.h"
#include "api/CommandRow.h"

namespace lumesca::test {
namespace {

class ChangeCommandCoverageTest : public CommandFamiliesTest {};

TEST_F(ChangeCommandCoverageTest, EveryMarkedCommandIsListedAndEveryListedCommandIsMarked) {
    // Every command family sends its rows (and so each family's table is part of this program).
    for (const WireRow& row : everyWireRow(servers)) {
        check(row);
    }
    const auto& marked = changeCommands();

    std::set<std::string> listed;
    for (const auto& change : changeCommandList()) {
        EXPECT_TRUE(listed.insert(change.command).second) << change.command << " is listed twice";
        EXPECT_FALSE(change.why.empty()) << change.command << " is listed without a reason";
        EXPECT_TRUE(marked.count(change.command) != 0)
            << change.command << " is listed as a change, and its row is not marked as one";
    }
    for (const auto& command : marked) {
        EXPECT_TRUE(listed.count(command) != 0)
            << command << " changes what the server holds, and the change list does not say where it stands";
    }
}

}  // namespace
}  // namespace lumesca::test
