#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vtre {

class VTREModel;

// A value as the model conversion meets it: nothing, a plain value (a text, a number, a truth value, the
// JSON null, or an array or dictionary of plain values), a list or dictionary whose values may be model
// objects, or a model object.
class VTREObject {
  public:
    enum class Kind { Nothing, Plain, List, Dictionary, Model };

    // Nothing.
    VTREObject() = default;
    // Not explicit: a value or a model stands for itself wherever an object is taken.
    VTREObject(nlohmann::json value);
    VTREObject(std::shared_ptr<const VTREModel> model);
    static VTREObject list(std::vector<VTREObject> elements);
    static VTREObject dictionary(std::vector<std::pair<std::string, VTREObject>> entries);

    Kind kind() const { return kind_; }
    const nlohmann::json& plain() const { return plain_; }
    const std::shared_ptr<const VTREModel>& model() const { return model_; }
    // The list's elements, or the dictionary's values in the order of keys().
    const std::vector<VTREObject>& elements() const { return elements_; }
    const std::vector<std::string>& keys() const { return keys_; }

  private:
    Kind kind_ = Kind::Nothing;
    nlohmann::json plain_;
    std::shared_ptr<const VTREModel> model_;
    std::vector<std::string> keys_;
    std::vector<VTREObject> elements_;
};

// One declared property of a model object and what it holds now.
struct VTREProperty {
    std::string name;
    VTREObject value;
};

// A model object: one that can list the properties its own class declares.
class VTREModel {
  public:
    virtual ~VTREModel() = default;
    // The properties the object's own class declares, in declaration order, without those of its base
    // classes (a subclass lists only its own).
    virtual std::vector<VTREProperty> vtre_declaredProperties() const = 0;
};

// A dictionary with one entry per declared property, keyed by its name: nothing becomes the JSON null; a
// text, a number or a truth value is taken unchanged; a list or a dictionary goes through vtre_idFromObject;
// any other object (a model, the JSON null) becomes its own dictionary, so the JSON null becomes an empty
// dictionary, as it declares no properties.
nlohmann::json vtre_dictionaryFromModel(const VTREModel& model);

// A list or dictionary with at least one entry converted for JSON: texts, numbers and truth values
// unchanged, lists and dictionaries likewise, anything else (a model, the JSON null, nothing) as its own
// dictionary. An empty list or dictionary comes back empty; anything else gives the JSON null. Models that
// refer to themselves, or values nested deeper than the platform's bound, stop there as the JSON null.
nlohmann::json vtre_idFromObject(const VTREObject& object);

}  // namespace vtre
