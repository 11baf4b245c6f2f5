/*
 * Fills a class from a JSON map, its texts by key and its members as decoded objects; input that
 * is not a map leaves the class as it was.
 */
#include "homeschool/ClassroomGroupDTO.h"

#include <nlohmann/json.hpp>

namespace lumesca {

void ClassroomGroupDTO::encodeFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) {
        return;
    }
    className = textForKey(dictionary, "className");
    classLevel = textForKey(dictionary, "classLevel");
    classNumber = textForKey(dictionary, "classNumber");
    avatar = textForKey(dictionary, "avatar");
    classroomId = textForKey(dictionary, "classroomId");
    taskid = textForKey(dictionary, "taskid");
    // Decoded into a fresh list and then moved in, so decoding again replaces the earlier members.
    std::vector<std::shared_ptr<ClassroomMemberDTo>> members;
    decodeList(dictionary, "classmemberdata", members);
    classMemberList = std::move(members);
}

}  // namespace lumesca
