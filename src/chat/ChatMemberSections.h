#pragma once

#include <string>
#include <vector>

#include "foundation/SqliteDataManager.h"

namespace ui {
class View;
}

namespace lumesca {

// The members of a chat picker: the teachers (every member whose type is not the number 1) in store order,
// then the parents filed under the first letter of their name, "A" to "Z" then "#". A Chinese first
// character files under its pinyin initial, a Latin letter under itself, anything else (and an empty name)
// under "#". Only letters with parents appear; within a letter the store order stays.
struct ChatMemberSections {
    Contacters teachers;
    std::vector<Contacters> parents;
    std::vector<std::string> letters;

    static ChatMemberSections of(const Contacters& members);
    // The letter a name files under.
    static std::string letterOf(const std::string& name);

    std::size_t parentCount() const;
    // The member at a table position: section 0 the teachers, section 1 + i the parents of letter i.
    std::shared_ptr<ADTIMContacter> memberAt(int section, int row) const;

    // ---- As a picker's table shows them ----
    // Section 0 the teachers under the bar "老师 (共N人)" and over the bar "家长 (共N人)"; then one section
    // per letter under a strip with the letter.
    int sectionCount() const;
    int rowCount(int section) const;
    double headerHeight(int section) const;
    double footerHeight(int section) const;
    std::shared_ptr<ui::View> headerView(int section) const;
    std::shared_ptr<ui::View> footerView(int section) const;

    // The grey 40-point bar with a title and the count "(共N人)".
    static std::shared_ptr<ui::View> countBar(const char* title, std::size_t count);
    // The 20-point white strip with a letter over its parents.
    static std::shared_ptr<ui::View> letterBar(const std::string& letter);
};

}  // namespace lumesca
