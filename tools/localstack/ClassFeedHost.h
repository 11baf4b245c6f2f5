#pragma once

#include <vector>

#include <memory>

#include "StackTable.h"

namespace lumesca::localstack {

class ClassFeed;
class SchoolStore;

// Answers the class feed's gateway commands from the feed's tables, for the classes the session's user
// teaches or has a child in: the pages of posts ("getClassSpaceListnew"), new posts, comments and replies
// ("senddynamicmsg"), praise ("praisedynamicnew"), and the class's header picture and theme, which the
// seeded school leaves at the client's defaults.
std::vector<StackRow> classFeedRows();

}  // namespace lumesca::localstack
