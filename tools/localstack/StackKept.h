#pragma once

#include <string_view>
#include <vector>

namespace lumesca::localstack {

// A list the school keeps of one kind of entry (a class's albums, a post's comments): what a fresh school
// starts with, and what an entry the client adds carries before the fields it sent.
struct StackKeptList {
    std::string_view name;
    // A reply that holds the seeded entries, and where in it ("/data").
    std::string_view seed;
    std::string_view seedAt = "/data";
    // The entry's fields that name it; an added entry gets its new id under each. The first finds it.
    std::vector<std::string_view> idKeys = {"id"};
    // A JSON object: the fields of an added entry the client does not send. "{now}" stands for the time it
    // was added, "{userId}" and "{userName}" for the user who added it.
    std::string_view fresh = "{}";
    // What a change or read of an entry that is not there is refused with.
    std::string_view missing = "内容不存在";
};

// One of a request's fields and the entry's field it sets. A `from` starting with "=" is the value itself
// ("=1"); a required field that is missing or empty refuses the write.
struct StackKeptField {
    std::string_view from;
    std::string_view to;
    bool required = false;
};

// How a row reads or changes a kept list (see StackRow).
struct StackKept {
    enum class Change {
        Read,     // the entries, in place of the arrays of the row's content at `at`
        ReadOne,  // the entry `entry` names, in place of the object at `at`
        Add,      // a new entry from `fields`, first in the list
        Edit,     // `fields` set on the entry `entry` names, and `counter` counted up by one
        Remove,   // the entries `entry` names (a comma-separated list) leave every list `list` names
    };

    // The list's name; a row that keeps no list leaves it empty. Remove may name several, comma-separated.
    std::string_view list;
    Change change = Change::Read;
    // The request's field naming the entry.
    std::string_view entry;
    // The request's field naming what the entries belong to (a class, an album, a post); "@user" is the
    // session's user. An added entry belongs to the value (a comma-separated list: to each); a read shows
    // the entries of the value it names and the seeded ones, which belong to all. Empty: one list for all.
    std::string_view scope;
    std::vector<StackKeptField> fields;
    // An entry's field that holds a number as text ("praisenum").
    std::string_view counter;
    // Where the entries go in the row's content; empty: the row's `reads`.
    std::vector<std::string_view> at;
};

}  // namespace lumesca::localstack
