#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumesca {

class ADTIMContacter;

// What other subsystems hand to the contacts screens they make by class name.
class ContactsScreenEntry {
  public:
    virtual ~ContactsScreenEntry() = default;
    // "ContactViewController": true gives the list a back button, for use as a pushed screen.
    virtual void initWithBack(bool /*withBack*/) {}

    // "ContactDetailViewController": the person shown, the person's rows in the user's classes (the person
    // alone unless it is the user), the names of those classes, each row's new class id (two classes may
    // share a name) and each name's, and the class id the tab had current.
    virtual void setContacter(std::shared_ptr<ADTIMContacter> /*contact*/) {}
    virtual void setContacterArray(std::vector<std::shared_ptr<ADTIMContacter>> /*contacts*/) {}
    virtual void setClassNameArray(std::vector<std::string> /*classNames*/) {}
    virtual void setClassIdArray(std::vector<std::string> /*classIds*/) {}
    virtual void setClassIDDic(std::map<std::string, std::string> /*classIds*/) {}
    virtual void setClassId(std::string /*classId*/) {}
};

}  // namespace lumesca
