#pragma once

#include <nlohmann/json.hpp>

// Calls `visit` with a value and then with every array and object nested in it, depth first. A decoder
// handed each of them meets the records a reply nests (members in groups, comments in posts, files in
// chapters) whatever envelope the fuzzer wrapped them in. The value comes from os::parseBoundedJson, so the
// recursion stays within its nesting bound.
template <class Visit>
void forEachNestedJsonValue(const nlohmann::json& value, const Visit& visit) {
    visit(value);
    if (!value.is_structured()) {
        return;
    }
    for (const auto& element : value) {
        if (element.is_structured()) {
            forEachNestedJsonValue(element, visit);
        }
    }
}
