#pragma once

// The JSON types' members, compiled once in this library instead of in every unity batch that uses them.
// Both precompiled headers include this header, so no batch instantiates these classes of its own: before,
// each of about ninety batches generated its own copy of the same JSON code under the sanitizers, a seventh
// of all the code the build generated. A build without precompiled headers instantiates them as usual, and
// the linker keeps one copy either way.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Every member, one copy for the whole program; the list is written once, declared here and defined in
// JsonInstantiations.cpp. Only the constant iterators: the mutable ones cannot be instantiated whole (their
// conversion from a constant iterator is meant to be unusable).
#define LUMESCA_JSON_INSTANTIATIONS(kind)                                               \
    kind template class nlohmann::basic_json<>;                                         \
    kind template class nlohmann::basic_json<nlohmann::ordered_map>;                    \
    kind template class nlohmann::detail::serializer<nlohmann::json>;                   \
    kind template class nlohmann::detail::serializer<nlohmann::ordered_json>;           \
    kind template class nlohmann::detail::iter_impl<const nlohmann::json>;              \
    kind template class nlohmann::detail::iter_impl<const nlohmann::ordered_json>;      \
    kind template class nlohmann::detail::json_ref<nlohmann::json>;                     \
    kind template class nlohmann::detail::json_ref<nlohmann::ordered_json>;             \
    kind template class std::vector<nlohmann::json>;                                    \
    kind template class std::vector<nlohmann::ordered_json>;                            \
    kind template class std::map<std::string, nlohmann::json, std::less<>>;             \
    kind template struct nlohmann::ordered_map<std::string, nlohmann::ordered_json>;

LUMESCA_JSON_INSTANTIATIONS(extern)
