#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "support/ManualClockFixture.h"

namespace lumesca::test {

// A fresh, empty sandbox home for as long as it lives, removed afterwards. While it lives, the platform's
// per-install state starts clean: user defaults are re-read from the new home, device facts and identifiers
// are back to their defaults, the bundle facts are the shipped ones, and the pasteboard and the URL opener
// are empty. Compose it into any fixture (see SandboxFixture and SandboxClockFixture).
class ScopedSandbox {
  public:
    ScopedSandbox();
    // The same in `parent` instead of the temporary folder (a folder in memory, say, where a flush to the
    // disk costs nothing).
    explicit ScopedSandbox(const std::filesystem::path& parent);
    ScopedSandbox(const ScopedSandbox&) = delete;
    ScopedSandbox& operator=(const ScopedSandbox&) = delete;
    ~ScopedSandbox();

    const std::filesystem::path& home() const { return home_; }

  private:
    std::filesystem::path home_;
};

// A temporary sandbox per test.
class SandboxFixture : public ::testing::Test {
  protected:
    const std::filesystem::path& home() const { return sandbox_.home(); }

  private:
    ScopedSandbox sandbox_;
};

// A temporary sandbox and the manual clock per test.
class SandboxClockFixture : public ManualClockFixture {
  protected:
    const std::filesystem::path& home() const { return sandbox_.home(); }

  private:
    ScopedSandbox sandbox_;
};

}  // namespace lumesca::test
