#pragma once

#include <vector>

#include "SchoolTables.h"
#include "StackTable.h"

namespace lumesca {
class SqliteConnection;
}

namespace lumesca::localstack {

class SchoolStore;

// The homework host's side of the school: the subjects, the teachers' message templates, and what each
// child's family did with a message (read it, replied to it), beside the messages the gateway keeps.

// Its tables and seeded rows.
SchoolTableSet schoolHomeworkTables();

// Answers the subject list, the template commands, a message's detail with its read and reply counts and
// member lists, a family's marks of reading and replying, a teacher's deletion of their own message, and the
// new-message counters ("getNewNotice").
std::vector<StackRow> schoolHomeworkRows();

}  // namespace lumesca::localstack
