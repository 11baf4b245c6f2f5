/*
 * Keeps a table from class names to factories behind one mutex and makes objects from it on
 * request. Registrations fill the shared instance, and create looks a name up, copies its factory
 * and runs the copy.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/ui/ViewController.h"

namespace ui {

ClassRegistry& ClassRegistry::shared() {
    // Built on first use, so registrations run by other files' static initialisers find it ready
    // whatever their order.
    static ClassRegistry registry;
    return registry;
}

bool ClassRegistry::registerClass(std::string name, Factory factory) {
    std::lock_guard lock(mutex_);
    factories_[std::move(name)] = std::move(factory);
    return true;
}

bool ClassRegistry::unregisterClass(std::string_view name) {
    std::lock_guard lock(mutex_);
    const auto found = factories_.find(name);
    if (found == factories_.end()) {
        return false;
    }
    factories_.erase(found);
    return true;
}

std::optional<ClassRegistry::Factory> ClassRegistry::factory(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto found = factories_.find(name);
    if (found == factories_.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool ClassRegistry::contains(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return factories_.find(name) != factories_.end();
}

std::shared_ptr<Object> ClassRegistry::create(std::string_view name) const {
    // The factory is copied out and called after the lock is released: the mutex is not recursive,
    // so a factory that itself used the registry would otherwise deadlock.
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        const auto found = factories_.find(name);
        if (found == factories_.end()) {
            return nullptr;
        }
        factory = found->second;
    }
    return factory();
}

std::shared_ptr<ViewController> ClassRegistry::createController(std::string_view name) const {
    return create<ViewController>(name);
}

}  // namespace ui
