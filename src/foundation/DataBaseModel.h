#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// Base of the data objects decoded from server replies. A subclass is made without arguments, its fields
// empty, and fills them in encodeFromDictionary from one reply map: each text field takes textForKey of
// its key; nested lists of data objects take decodeList. A decoder reads only the keys it names and does
// nothing at all when handed something that is not a map.
class DataBaseModel {
  public:
    virtual ~DataBaseModel() = default;

    virtual void encodeFromDictionary(const nlohmann::json& dictionary);

  protected:
    // dtoStringForKey, or the empty text when it gives nothing.
    static std::string textForKey(const nlohmann::json& dictionary, std::string_view key);

    // Appends one new T, decoded from each map element in order, for a non-empty list at `key`; an
    // absent or empty list, or a value that is not a list, appends nothing, and elements that are not maps
    // are left out (an empty object in their place would pass for a real one).
    template <class T>
    static void decodeList(const nlohmann::json& dictionary, std::string_view key,
                           std::vector<std::shared_ptr<T>>& into) {
        forEachListElement(dictionary, key, [&into](const nlohmann::json& element) {
            auto item = std::make_shared<T>();
            item->encodeFromDictionary(element);
            into.push_back(std::move(item));
        });
    }

  private:
    static void forEachListElement(const nlohmann::json& dictionary, std::string_view key,
                                   const std::function<void(const nlohmann::json&)>& visit);
};

}  // namespace lumesca
