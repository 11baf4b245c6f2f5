#pragma once

#include <functional>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "api/ApiTypes.h"
#include "api/CommandRow.h"
#include "api/ReplyStatus.h"

namespace lumesca {

// One answer of a command that changes what the server holds: the reply, or why no reply came.
struct ChangeAnswer {
    const CommandArguments& arguments;      // as the operation handed them to its row
    const nlohmann::json* reply = nullptr;  // the decoded reply; null when the request failed
    const ApiError* error = nullptr;        // why it failed; null when a reply came

    // A reply came and says it was taken as the client's replies usually do ("result" 1, else "ret" 0): the
    // rule of every change whose page tests a code. An owner whose command reads its reply otherwise reads
    // `reply` itself.
    bool isGoodReply() const { return reply && isReplySuccess(*reply); }

    // A reply came and no code in it says it was refused: the rule of a change whose page reads its reply
    // whole, without a code (the server answers what it did); a failure is only no reply.
    bool isUnrefusedReply() const { return reply && !isReplyRefused(*reply); }

    // The argument at `index` when it is a text; empty when absent or of another kind.
    std::string text(std::size_t index) const {
        return index < arguments.size() && arguments[index].is_string() ? arguments[index].get<std::string>()
                                                                          : std::string();
    }
};

// Who hears what the server did with a change. Every row marked CommandEffect::Changes goes through here
// when the client sends it: the answer, taken or refused, reaches the owner of the change's record first,
// whichever page asked and whether or not that page still shows, and then the page's own callbacks, which
// the page binds to itself for its own rows, tips and waiting view. A reply of an account that has left
// reaches neither (the client drops it before). How a reply says it was taken is the owner's to read, as
// its command's rules say. An owner is a feature's store or manager that lives as long as the account; it
// writes the record and announces the change, and screens that show the item follow them.
//
// Owners register once, at start-up (LUMESCA_CHANGE_OWNER); main thread only after that.
class ChangeOwners {
  public:
    using Owner = std::function<void(const ChangeAnswer&)>;

    static ChangeOwners& shared();

    // `owner` hears every answer of `command` from now on; a second owner of the same command is a
    // programming error and is refused (false).
    bool own(std::string_view command, Owner owner);

    // The caller's callbacks of `row`, made to hand each answer to the row's owner first when the row is a
    // change. What the client does with every row it sends.
    void bind(const CommandRow& row, const CommandArguments& arguments, SuccessBlock& success,
              FailedBlock& failure);

  private:
    ChangeOwners() = default;

    std::map<std::string, Owner, std::less<>> owners_;
};

// Registers `owner` (a function taking const ChangeAnswer&) for `command` at start-up. Use once per command,
// at namespace scope in the owner's source file.
#define LUMESCA_CHANGE_OWNER(tag, command, owner)              \
    namespace {                                                \
    [[maybe_unused]] const bool lumescaChangeOwner_##tag =     \
        ::lumesca::ChangeOwners::shared().own(command, owner); \
    }

}  // namespace lumesca
