/*
 * Converts model objects and mixed lists and dictionaries into plain JSON. The two public
 * functions each start a ModelConversion, whose methods call one another: dictionaryFromModel
 * passes each property through propertyValue and element, which take scalars as they are, send
 * containers back to idFromObject and models back to dictionaryFromModel. Those two methods share
 * depth_, so nesting is counted across models, lists and dictionaries alike, and a branch that
 * goes too deep ends as null.
 */
#include "vtrexpress/VTREModelToDictionary.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "platform/os/BoundedJson.h"

namespace vtre {
namespace {

// Each conversion step goes one level deeper; a model that holds itself would otherwise recurse for ever.
class ModelConversion {
  public:
    nlohmann::json dictionaryFromModel(const VTREModel& model) {
        const Level level(*this);
        if (level.tooDeep()) {
            return nullptr;
        }
        auto dictionary = nlohmann::json::object();
        for (const auto& [name, value] : model.vtre_declaredProperties()) {
            dictionary[name] = propertyValue(value);
        }
        return dictionary;
    }

    nlohmann::json idFromObject(const VTREObject& object) {
        const Level level(*this);
        if (level.tooDeep()) {
            return nullptr;
        }
        switch (object.kind()) {
            case VTREObject::Kind::List:
                return listOf(object.elements());
            case VTREObject::Kind::Dictionary:
                return dictionaryOf(object.keys(), object.elements());
            case VTREObject::Kind::Plain:
                return plainContainer(object.plain());
            default:
                // Nothing, or a model passed straight to idFromObject, ends here; models inside a
                // container are handled by element instead.
                return nullptr;
        }
    }

  private:
    // Counts one level for as long as a call runs. The destructor lowers the count on each way
    // out, the early return for a too deep value included, so siblings start from the same depth.
    class Level {
      public:
        explicit Level(ModelConversion& conversion) : conversion_(conversion) { ++conversion_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        ~Level() { --conversion_.depth_; }

        bool tooDeep() const {
            // The count already includes the current call: if the bound were 3, three nested
            // containers would convert and the fourth would become null.
            if (conversion_.depth_ <= os::kMaxValueNesting) {
                return false;
            }
            spdlog::warn("vtre: a model nests deeper than {} levels; the rest is left out",
                         os::kMaxValueNesting);
            return true;
        }

      private:
        ModelConversion& conversion_;
    };

    static bool isTextOrNumber(const nlohmann::json& value) {
        return value.is_string() || value.is_number() || value.is_boolean();
    }

    // A property holding nothing is the JSON null; any other value converts as an element does.
    nlohmann::json propertyValue(const VTREObject& value) {
        // Only a property keeps nothing as null; in a list or dictionary, nothing becomes an empty
        // dictionary through element.
        return value.kind() == VTREObject::Kind::Nothing ? nlohmann::json(nullptr) : element(value);
    }

    // An element of a list or a value of a dictionary.
    nlohmann::json element(const VTREObject& value) {
        switch (value.kind()) {
            case VTREObject::Kind::List:
            case VTREObject::Kind::Dictionary:
                return idFromObject(value);
            case VTREObject::Kind::Model:
                return dictionaryFromModel(*value.model());
            case VTREObject::Kind::Plain:
                return plainElement(value.plain());
            case VTREObject::Kind::Nothing:
                break;
        }
        return nlohmann::json::object();
    }

    nlohmann::json plainElement(const nlohmann::json& value) {
        // Scalars return before any level is counted; an array or dictionary is wrapped and sent
        // through idFromObject, so purely plain nesting meets the bound too.
        if (isTextOrNumber(value)) {
            return value;
        }
        // The JSON null declares no properties: its dictionary is empty.
        return value.is_structured() ? idFromObject(VTREObject(value)) : nlohmann::json::object();
    }

    nlohmann::json plainContainer(const nlohmann::json& value) {
        if (value.is_array()) {
            auto converted = nlohmann::json::array();
            for (const auto& each : value) {
                converted.push_back(plainElement(each));
            }
            return converted;
        }
        if (value.is_object()) {
            auto converted = nlohmann::json::object();
            for (const auto& [key, each] : value.items()) {
                converted[key] = plainElement(each);
            }
            return converted;
        }
        // Reached when idFromObject is given a single value, such as a text, a number or the JSON
        // null.
        return nullptr;
    }

    nlohmann::json listOf(const std::vector<VTREObject>& elements) {
        auto converted = nlohmann::json::array();
        for (const auto& each : elements) {
            converted.push_back(element(each));
        }
        return converted;
    }

    nlohmann::json dictionaryOf(const std::vector<std::string>& keys, const std::vector<VTREObject>& values) {
        auto converted = nlohmann::json::object();
        // Keys and values match by position; a repeated key keeps its last value.
        for (std::size_t index = 0; index < keys.size(); ++index) {
            converted[keys[index]] = element(values[index]);
        }
        return converted;
    }

    int depth_ = 0;
};

}  // namespace

VTREObject::VTREObject(nlohmann::json value) : kind_(Kind::Plain), plain_(std::move(value)) {}

// A null pointer becomes Nothing, so element can dereference the pointer of a Model without a
// check. kind_ is declared before model_, so it is set while the parameter still holds the
// pointer.
VTREObject::VTREObject(std::shared_ptr<const VTREModel> model)
    : kind_(model ? Kind::Model : Kind::Nothing), model_(std::move(model)) {}

VTREObject VTREObject::list(std::vector<VTREObject> elements) {
    VTREObject object;
    object.kind_ = Kind::List;
    object.elements_ = std::move(elements);
    return object;
}

VTREObject VTREObject::dictionary(std::vector<std::pair<std::string, VTREObject>> entries) {
    VTREObject object;
    object.kind_ = Kind::Dictionary;
    // keys_ and elements_ grow together, which dictionaryOf relies on when it indexes both.
    for (auto& [key, value] : entries) {
        object.keys_.push_back(std::move(key));
        object.elements_.push_back(std::move(value));
    }
    return object;
}

nlohmann::json vtre_dictionaryFromModel(const VTREModel& model) {
    return ModelConversion().dictionaryFromModel(model);
}

nlohmann::json vtre_idFromObject(const VTREObject& object) {
    return ModelConversion().idFromObject(object);
}

}  // namespace vtre
