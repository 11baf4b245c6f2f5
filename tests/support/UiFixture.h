#pragma once

#include "support/ManualClockFixture.h"

namespace lumesca::test {

// The platform UI state a fresh test starts from: default screen, no named images, the keyboard down, the
// shared edit menu hidden, a new application and notification centre state. For fixtures that cannot
// derive from UiFixture.
void resetPlatformUiState();

// A manual clock plus a fresh platform UI state: default screen, no named images, the keyboard down, a new
// application and notification centre state.
class UiFixture : public ManualClockFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace lumesca::test
