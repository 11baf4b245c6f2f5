/*
 * Takes the runtime type, so a subclass reports its own name.
 */
#include "platform/ui/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace ui {

std::string Object::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts through the last "::", so "ui::Label" becomes "Label"; a name without one stays whole.
    if (const auto scope = name.rfind("::"); scope != std::string::npos) {
        name.erase(0, scope + 2);
    }
    return name;
}

}  // namespace ui
