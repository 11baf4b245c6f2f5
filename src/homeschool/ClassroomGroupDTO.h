#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataBaseModel.h"
#include "homeschool/ClassroomMemberDTo.h"

namespace lumesca {

// One class with its members ("classmemberdata"); `opened` and `isSelectAll` belong to whoever lists it.
class ClassroomGroupDTO : public DataBaseModel {
  public:
    void encodeFromDictionary(const nlohmann::json& dictionary) override;
    bool isOpened() const { return opened; }

    std::string className;
    std::string classLevel;
    std::string classNumber;
    std::string avatar;
    std::string classroomId;
    std::string taskid;
    std::vector<std::shared_ptr<ClassroomMemberDTo>> classMemberList;
    bool opened = false;
    bool isSelectAll = false;
};

}  // namespace lumesca
