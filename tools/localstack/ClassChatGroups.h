#pragma once

#include <map>
#include <string>
#include <vector>

namespace lumesca::test {
class LoopbackBroker;
}

namespace lumesca::localstack {

class SchoolStore;

// Each class's group chat as the client names it: "1034" and the class id, with the chat account of every
// teacher and parent of the class.
using ClassChatGroups = std::map<std::string, std::vector<std::string>>;

ClassChatGroups classChatGroupsOf(const SchoolStore& store);

// Lets the broker route a line sent to a class's group to every member of the class: a group it does not
// know is only recorded, so without this a class's group chat reaches nobody.
void registerClassChatGroups(const SchoolStore& store, test::LoopbackBroker& broker);

}  // namespace lumesca::localstack
