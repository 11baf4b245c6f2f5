#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Object.h"

namespace ui {

class ViewController;

// Creates objects (screens above all) from their class name given as text. Each class registers itself
// next to its definition with LUMESCA_REGISTER_CLASS(Name); unknown names give nothing.
class ClassRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    static ClassRegistry& shared();

    // Returns true so that registration can initialise a namespace-scope constant. A second registration
    // of a name replaces the first.
    bool registerClass(std::string name, Factory factory);
    // Forgets the name; returns whether it was registered.
    bool unregisterClass(std::string_view name);
    bool contains(std::string_view name) const;
    // The factory registered under the name (so a test can put it back after replacing it), or nothing.
    std::optional<Factory> factory(std::string_view name) const;

    std::shared_ptr<Object> create(std::string_view name) const;
    // The object when it is a T; nothing otherwise.
    template <class T>
    std::shared_ptr<T> create(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    std::shared_ptr<ViewController> createController(std::string_view name) const;

  private:
    ClassRegistry() = default;

    mutable std::mutex mutex_;  // guards factories_
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace ui

// Registers a class made with ui::make<Name>() under its own name; use it in the class's .cpp file, in the
// class's namespace.
#define LUMESCA_REGISTER_CLASS(Name)                                                                         \
    namespace {                                                                                              \
    [[maybe_unused]] const bool lumescaClassRegistered_##Name = ::ui::ClassRegistry::shared().registerClass( \
        #Name, [] { return std::static_pointer_cast<::ui::Object>(::ui::make<Name>()); });                   \
    }
