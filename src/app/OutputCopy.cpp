/*
 * Duplicates a descriptor and wraps it in a stdio stream; closing the stream closes the duplicate
 * and leaves the original open.
 */
#include "OutputCopy.h"

#include <unistd.h>

namespace lumesca::app {

void OutputCopy::FileCloser::operator()(std::FILE* file) const {
    std::fclose(file);
}

OutputCopy::OutputCopy(int descriptor) {
    const int copy = ::dup(descriptor);
    if (copy < 0) {
        return;
    }
    file_.reset(::fdopen(copy, "w"));
    // A failed fdopen has not taken the descriptor over, so it is closed here.
    if (!file_) {
        ::close(copy);
    }
}

void OutputCopy::write(const std::string& text) const {
    if (file_) {
        std::fputs(text.c_str(), file_.get());
        std::fflush(file_.get());
    }
}

}  // namespace lumesca::app
