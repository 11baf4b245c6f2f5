#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One student of a class's student records, from one element of the reply's "list".
struct StudentDocumentModel {
    static StudentDocumentModel fromDictionary(const nlohmann::json& element);

    std::string m_UserID;      // "id"
    std::string m_Name;        // "name"
    std::string m_Mid;         // "mid", the head image
    std::string m_Parents;     // "parents", comma-separated
    std::string m_ParentName;  // "parentName"
    std::string m_KindRed;     // "kindred"
};

}  // namespace lumesca
