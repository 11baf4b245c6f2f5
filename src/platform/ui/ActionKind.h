#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace ui {

// What an action does, told apart by the code it runs: the type of the function object (each lambda has
// one of its own), or the class and member function a target-action binds. Actions made by one piece of code
// for many views (a row's button in every row) share a kind though each acts on its own row.
template <class Signature>
std::string functionActionKind(const std::function<Signature>& action) {
    return action ? action.target_type().name() : std::string();
}

template <class T, class Method>
std::string memberActionKind(Method T::*method) {
    std::array<unsigned char, sizeof(method)> bytes{};
    std::memcpy(bytes.data(), &method, sizeof(method));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string kind = typeid(T).name();
    kind += "::";
    for (const unsigned char byte : bytes) {
        kind += kDigits[byte >> 4];
        kind += kDigits[byte & 0xF];
    }
    return kind;
}

// Kinds in order, each once.
std::vector<std::string> sortedActionKinds(std::vector<std::string> kinds);

}  // namespace ui
