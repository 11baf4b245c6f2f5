#pragma once

#include "support/ManualClockFixture.h"

namespace lumesca::test {

// A manual clock plus a fresh platform UI state: default screen, no named images, the keyboard down, a new
// application and notification centre state.
class UiFixture : public ManualClockFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace lumesca::test
