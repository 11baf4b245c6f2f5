#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumesca {

// An id-to-name list of the settings reply (grades, subjects, forms of address).
using EditDetailList = std::map<std::string, std::string>;

// One row of the personal-detail editor: what it shows, the id behind the value, and how it is edited.
struct EditDetailRow {
    std::string keyName;                       // the label; it also tells the row's kind
    std::string keyValue;                      // the value shown
    std::optional<std::string> keyId;          // grade, class, subject, child or call id
    bool keyCanEdit = false;
    std::optional<std::string> editTips;       // the text prompt's title
    std::optional<EditDetailList> editList;    // rows edited by choice
    std::string role;                          // "班主任" on a head teacher's class row
};

// Section 0 holds the user's own rows, each further section one class.
using EditDetailTable = std::vector<std::vector<EditDetailRow>>;

}  // namespace lumesca
