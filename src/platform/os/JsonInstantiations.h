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

// Every member, one copy for the whole program. Only the constant iterators: the mutable ones cannot be
// instantiated whole (their conversion from a constant iterator is meant to be unusable).
extern template class nlohmann::basic_json<>;
extern template class nlohmann::basic_json<nlohmann::ordered_map>;
extern template class nlohmann::detail::serializer<nlohmann::json>;
extern template class nlohmann::detail::serializer<nlohmann::ordered_json>;
extern template class nlohmann::detail::iter_impl<const nlohmann::json>;
extern template class nlohmann::detail::iter_impl<const nlohmann::ordered_json>;
extern template class nlohmann::detail::json_ref<nlohmann::json>;
extern template class nlohmann::detail::json_ref<nlohmann::ordered_json>;
extern template class std::vector<nlohmann::json>;
extern template class std::vector<nlohmann::ordered_json>;
extern template class std::map<std::string, nlohmann::json, std::less<>>;
extern template struct nlohmann::ordered_map<std::string, nlohmann::ordered_json>;
