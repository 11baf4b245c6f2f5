#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace lumesca::app {

// A copy of standard output or standard error taken before launch: without a terminal the app moves both
// into its log folder, and what the person running it must see (screens, script failures) still has to
// reach them.
class OutputCopy {
  public:
    // Duplicates `descriptor` now; file() is null when the copy cannot be made.
    explicit OutputCopy(int descriptor);

    std::FILE* file() const { return file_.get(); }
    // Writes `text` and flushes it at once.
    void write(const std::string& text) const;

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const;
    };

    std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace lumesca::app
