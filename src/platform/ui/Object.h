#pragma once

#include <memory>
#include <string>
#include <utility>

namespace ui {

// The common base of views, controllers and recognizers: shared ownership, and a second creation phase.
// Construction only stores arguments; init() then builds what the object needs. It runs once the object is
// owned by a shared_ptr and fully constructed, so it may call overridable hooks (a controller's init that
// asks for its view reaches the subclass's viewDidLoad) and hand out weak references to itself.
// Overrides call their base's init() first, as initialisers chain.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    virtual void init() {}

    // The class name as the code spells it, without namespaces ("Label", "LoginNewController").
    std::string className() const;

  protected:
    Object() = default;

    // This object as a shared_ptr of its own type; null while not (or no longer) shared.
    template <class T>
    std::shared_ptr<T> selfAs(T* self) {
        auto shared = weak_from_this().lock();
        return shared ? std::shared_ptr<T>(std::move(shared), self) : nullptr;
    }
    template <class T>
    std::shared_ptr<const T> selfAs(const T* self) const {
        auto shared = weak_from_this().lock();
        return shared ? std::shared_ptr<const T>(std::move(shared), self) : nullptr;
    }
};

// Creates an object and runs its initialiser: the only way views, controllers and recognizers are made.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    object->init();
    return object;
}

}  // namespace ui
