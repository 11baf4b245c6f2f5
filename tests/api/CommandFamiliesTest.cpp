#include <gtest/gtest.h>

#include "CommandFamilyTable.h"

namespace lumesca::test {

// Each family's rows in one table: a typo in any row's host, path, field or token source fails its line.
TEST_F(CommandFamiliesTest, AccountAndSchoolCommandsSendTheirRows) {
    for (const WireRow& row : accountAndSchoolRows()) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, AttendanceTemplateAndOnlineHostCommandsSendTheirRows) {
    for (const WireRow& row : attendanceAndTemplateRows(servers)) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, ClassFeedAndAppCentreCommandsSendTheirRows) {
    for (const WireRow& row : classFeedAndAppCentreRows()) {
        check(row);
    }
}

TEST_F(CommandFamiliesTest, ShopProfileCityAndLegacyCommandsSendTheirRows) {
    for (const WireRow& row : shopProfileCityAndLegacyRows(servers)) {
        check(row);
    }
}

}  // namespace lumesca::test
