/*
 * Swaps a factory in the shared class registry and saves the earlier one for the destructor.
 * Overlapping registrations of one name must end in reverse order, or an older factory is put back
 * too late.
 */
#include "support/ScopedClassRegistration.h"

#include <utility>

namespace lumesca::test {

ScopedClassRegistration::ScopedClassRegistration(std::string name, ui::ClassRegistry::Factory factory)
    : name_(std::move(name)), previous_(ui::ClassRegistry::shared().factory(name_)) {
    ui::ClassRegistry::shared().registerClass(name_, std::move(factory));
}

ScopedClassRegistration::~ScopedClassRegistration() {
    if (previous_) {
        ui::ClassRegistry::shared().registerClass(name_, std::move(*previous_));
    } else {
        ui::ClassRegistry::shared().unregisterClass(name_);
    }
}

}  // namespace lumesca::test
