#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/os/KeyValueCoercion.h"

namespace os {

// Fills a record's fields from a dictionary. A record declares its fields once, each with the key it is
// read from (usually the field's own name, sometimes another: the field `appId` from "id"), and the mapper
// copies every declared key the dictionary holds into its field, converting between text and numbers to
// suit the field (see KeyValueCoercion.h). Keys the record does not declare are ignored; fields whose key
// is absent or null, or whose value cannot be converted, keep what they held.
//
//     const os::KeyValueMapper<AppModel>& AppModel::mapper() {
//         static const auto fields = os::KeyValueMapper<AppModel>()
//                                        .field("name", &AppModel::name)
//                                        .field("id", &AppModel::appId);
//         return fields;
//     }
//     AppModel app = AppModel::mapper().make(reply["data"][0]);
template <class Record>
class KeyValueMapper {
  public:
    // Declares a field; its type must be one that assignFromValue() accepts.
    template <class Field>
    KeyValueMapper& field(std::string key, Field Record::*member) {
        bindings_.push_back({std::move(key), [member](Record& record, const nlohmann::json& value) {
                                 assignFromValue(record.*member, value);
                             }});
        return *this;
    }

    // Copies the declared keys of `dictionary` into `record`; anything but a dictionary changes nothing.
    void fill(Record& record, const nlohmann::json& dictionary) const {
        if (!dictionary.is_object()) {
            return;
        }
        for (const auto& binding : bindings_) {
            const auto found = dictionary.find(binding.key);
            if (found != dictionary.end() && !found->is_null()) {
                binding.assign(record, *found);
            }
        }
    }

    // A new record filled from `dictionary`.
    Record make(const nlohmann::json& dictionary) const {
        Record record{};
        fill(record, dictionary);
        return record;
    }

    // One record per dictionary in `array`, in order; other elements are skipped. Anything but an array
    // gives no records.
    std::vector<Record> makeList(const nlohmann::json& array) const {
        std::vector<Record> records;
        if (array.is_array()) {
            records.reserve(array.size());
            for (const auto& element : array) {
                if (element.is_object()) {
                    records.push_back(make(element));
                }
            }
        }
        return records;
    }

    // The declared keys, in declaration order.
    std::vector<std::string> keys() const {
        std::vector<std::string> names;
        names.reserve(bindings_.size());
        for (const auto& binding : bindings_) {
            names.push_back(binding.key);
        }
        return names;
    }

  private:
    struct Binding {
        std::string key;
        std::function<void(Record&, const nlohmann::json&)> assign;
    };

    std::vector<Binding> bindings_;
};

}  // namespace os
