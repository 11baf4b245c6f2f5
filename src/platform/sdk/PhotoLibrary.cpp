/*
 * Holds the one album the whole process shares, built on first use.
 */
#include "platform/sdk/PhotoLibrary.h"

namespace sdk {

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary instance;
    return instance;
}

}  // namespace sdk
