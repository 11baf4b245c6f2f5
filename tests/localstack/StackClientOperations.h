#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CommandFamilyTable.h"
#include "StackTable.h"

namespace lumesca::test {

// One command operation of the client as the stack's table test sends it: the host and the command or path
// the stack takes it by, and the call that sends it.
struct StackOperation {
    std::string operation;
    localstack::StackHost host = localstack::StackHost::Gateway;
    std::string name;
    std::function<void(Outcome&)> send;
};

// Every command operation of the client that sends something: those of the API client's wire table (the
// ones posting to an address their caller gives left out: they are no command of the service), and the
// ones that table leaves to other tests.
std::vector<StackOperation> everyClientOperation(const LoopbackApiServers& servers);

}  // namespace lumesca::test
