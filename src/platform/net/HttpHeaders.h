#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Header fields in the order they were given or received. Names compare without regard to case, as HTTP
// defines them; a name may appear more than once.
class HttpHeaders {
  public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Appends a field, keeping any earlier one of the same name.
    void add(std::string name, std::string value);
    // Replaces every field of that name with one field.
    void set(std::string name, std::string value);
    // Returns whether a field was removed.
    bool remove(std::string_view name);

    // The first field of that name.
    std::optional<std::string> get(std::string_view name) const;
    bool contains(std::string_view name) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    bool operator==(const HttpHeaders&) const = default;

  private:
    std::vector<Field> fields_;
};

// ASCII case-insensitive comparison, for header names and media types.
bool equalsIgnoringCase(std::string_view left, std::string_view right);

}  // namespace net
