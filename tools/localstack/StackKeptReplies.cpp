/*
 * Answers a request whose table row keeps a list: the row's content becomes the reply's envelope,
 * and entries are read into it or the write the row describes is carried out in the school's
 * store. stackKeptReply builds the envelope first, then hands it on by the row's kind of change;
 * the helpers share no state of their own and reach the store through SchoolKeptLists. A bad
 * request is refused in the reply body with result "0", while a row or a store that fails gives
 * HTTP 500.
 */
#include "StackKeptReplies.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SchoolKeptLists.h"
#include "SchoolReplies.h"
#include "SchoolStore.h"
#include "SchoolTables.h"
#include "StackContent.h"
#include "StackRows.h"

namespace lumesca::localstack {
namespace {

using nlohmann::json;
using test::ServerReply;

constexpr std::string_view kKeptSessionUser = "@user";
constexpr std::string_view kKeptMalformed = "参数错误";

ServerReply keptAnswer(const StackRow& row, json body) {
    return row.form == StackRow::Form::Plain ? ServerReply::plain(std::move(body))
                                             : ServerReply::encrypted(std::move(body));
}

ServerReply keptRefusal(const StackRow& row, std::string_view message) {
    return keptAnswer(row, {{"result", "0"}, {"msg", std::string(message)}});
}

// The row's content, or the acceptance of a write where it has none, with its placeholders filled.
json keptEnvelope(const StackRequest& request) {
    const StackRow& row = request.row;
    // Parsing without exceptions leaves a discarded value for malformed content, which
    // stackKeptReply must check before a helper writes into the envelope.
    return row.content.empty() ? json{{"result", "1"}, {"ret", "0"}, {"msg", "成功"}}
                               : json::parse(stackContentText(row.content, request.school), nullptr, false);
}

// Entries keep "{art}" and "{files}" as the seed wrote them: they become addresses as the reply goes out.
ServerReply keptFilledAnswer(const StackRequest& request, const json& body) {
    // The whole body is filled as one text, so placeholders deep inside entries are reached too.
    // Invalid UTF-8 is replaced here, where the default handler would throw.
    const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    json filled = json::parse(stackContentText(text, request.school), nullptr, false);
    return filled.is_discarded() ? ServerReply::httpError(500) : keptAnswer(request.row, std::move(filled));
}

std::string keptField(const StackRequest& request, std::string_view name) {
    return request.call.field(name).value_or("");
}

// An empty result stands both for a row without a scope and for a scope field the request left
// out; keptAdd tells the two apart.
std::string keptScope(const StackRequest& request) {
    const std::string_view scope = request.row.kept.scope;
    return scope == kKeptSessionUser ? request.userId
           : scope.empty()           ? std::string()
                                     : keptField(request, scope);
}

// A page after the first has nothing more: every kept list fits on one.
bool keptLaterPage(const StackRequest& request) {
    for (const char* field : {"page", "page_no"}) {
        // page=2 gives an empty list, while page=1, page=0 or no page at all gives the whole one.
        if (schoolNumberField(request.call, field).value_or(1) > 1) {
            return true;
        }
    }
    return false;
}

std::vector<json::json_pointer> keptPointers(const StackRow& row) {
    std::vector<json::json_pointer> pointers;
    for (const auto at : row.kept.at.empty() ? row.reads : row.kept.at) {
        pointers.emplace_back(std::string(at));
    }
    return pointers;
}

ServerReply keptRead(const StackRequest& request, json envelope) {
    const StackKept& kept = request.row.kept;
    json entries = json::array();
    if (!keptLaterPage(request)) {
        for (auto& entry : SchoolKeptLists(request.school.store).entries(kept.list, keptScope(request))) {
            entries.push_back(std::move(entry));
        }
    }
    for (const auto& pointer : keptPointers(request.row)) {
        // Each place gets its own copy of the array, as the legacy lists go under both /data and
        // /list.
        envelope[pointer] = entries;
    }
    return keptFilledAnswer(request, envelope);
}

ServerReply keptReadOne(const StackRequest& request, const StackKeptList& list, json envelope) {
    const auto entry =
        SchoolKeptLists(request.school.store).entry(list.name, keptField(request, request.row.kept.entry));
    if (!entry) {
        return keptRefusal(request.row, list.missing);
    }
    for (const auto& pointer : keptPointers(request.row)) {
        envelope[pointer] = *entry;
    }
    return keptFilledAnswer(request, envelope);
}

// The fields the request sets; nothing when a required one is missing or empty.
std::optional<json> keptRequestFields(const StackRequest& request) {
    json fields = json::object();
    for (const StackKeptField& field : request.row.kept.fields) {
        const auto sent = field.from.starts_with('=') ? std::optional(std::string(field.from.substr(1)))
                                                      : request.call.field(field.from);
        if (field.required && (!sent || sent->empty())) {
            return std::nullopt;
        }
        // An optional field that was not sent stays out, so the fresh value survives; one sent
        // empty is set and overwrites it.
        if (sent) {
            fields[std::string(field.to)] = *sent;
        }
    }
    return fields;
}

// What a new entry carries before the request's fields: the list's fresh fields, filled for this user now.
json keptFreshEntry(const StackRequest& request, const StackKeptList& list) {
    const auto account = request.school.store.accountOfUser(request.userId);
    // Each value goes into the JSON text as a JSON string's inside, quotes left out.
    const auto inside = [](const std::string& value) {
        // The text a"b dumps as "a\"b"; cutting the first and last character leaves a\"b, which
        // fits between the quotes the fresh text already has.
        const std::string quoted = json(value).dump(-1, ' ', false, json::error_handler_t::replace);
        return quoted.substr(1, quoted.size() - 2);
    };
    std::string text(list.fresh);
    stackContentReplaceAll(text, "{now}", inside(schoolNow()));
    stackContentReplaceAll(text, "{userId}", inside(request.userId));
    // Filled last, so a name that itself contains {now} or {userId} is kept as it is.
    stackContentReplaceAll(text, "{userName}", inside(account ? account->name : std::string()));
    json fresh = json::parse(text, nullptr, false);
    return fresh.is_object() ? fresh : json::object();
}

ServerReply keptAdd(const StackRequest& request, const StackKeptList& list, json envelope) {
    auto fields = keptRequestFields(request);
    // An entry that belongs to something (a comment to its post) is malformed without it.
    const StackKept& kept = request.row.kept;
    const bool ownerMissing =
        !kept.scope.empty() && kept.scope != kKeptSessionUser && keptScope(request).empty();
    if (!fields || ownerMissing) {
        return keptRefusal(request.row, kKeptMalformed);
    }
    json entry = keptFreshEntry(request, list);
    // Equal keys are overwritten, so what the request sent wins over the fresh fields.
    entry.update(*fields);
    const auto id = SchoolKeptLists(request.school.store).add(list, keptScope(request), std::move(entry));
    if (!id) {
        return ServerReply::httpError(500);
    }
    // The client learns the new id from the reply's top level, under the same names the entry has:
    // a new class album comes back with both id and albumid.
    for (const auto key : list.idKeys) {
        envelope[std::string(key)] = *id;
    }
    return keptAnswer(request.row, std::move(envelope));
}

ServerReply keptEdit(const StackRequest& request, const StackKeptList& list, json envelope) {
    const auto fields = keptRequestFields(request);
    const std::string id = keptField(request, request.row.kept.entry);
    // A praise row lists no fields, which gives an empty object rather than nothing, so the edit
    // goes ahead and only counts up.
    if (!fields || id.empty()) {
        return keptRefusal(request.row, kKeptMalformed);
    }
    if (!SchoolKeptLists(request.school.store).edit(list.name, id, *fields, request.row.kept.counter)) {
        return keptRefusal(request.row, list.missing);
    }
    return keptAnswer(request.row, std::move(envelope));
}

ServerReply keptRemove(const StackRequest& request, json envelope) {
    const auto ids = schoolListItems(keptField(request, request.row.kept.entry));
    if (ids.empty()) {
        return keptRefusal(request.row, kKeptMalformed);
    }
    if (!SchoolKeptLists(request.school.store).remove(schoolListItems(request.row.kept.list), ids)) {
        return ServerReply::httpError(500);
    }
    return keptAnswer(request.row, std::move(envelope));
}

}  // namespace

const StackKeptList* stackKeptList(std::string_view name) {
    // Built on the first call and not changed afterwards, so the pointers handed out stay valid
    // and threads can look up at once. Of two lists with the same name the first is kept.
    static const auto lists = [] {
        std::map<std::string, StackKeptList, std::less<>> byName;
        for (StackKeptList& list : everyKeptList()) {
            const std::string key(list.name);
            byName.emplace(key, std::move(list));
        }
        return byName;
    }();
    const auto found = lists.find(name);
    return found == lists.end() ? nullptr : &found->second;
}

ServerReply stackKeptReply(const StackRequest& request) {
    const StackKept& kept = request.row.kept;
    json envelope = keptEnvelope(request);
    if (envelope.is_discarded()) {
        return ServerReply::httpError(500);
    }
    // Handled before the lookup because a removal may name several lists, such as "class
    // diaries,personal diaries", which stackKeptList would not find as one name.
    if (kept.change == StackKept::Change::Remove) {
        return keptRemove(request, std::move(envelope));
    }
    const StackKeptList* list = stackKeptList(kept.list);
    if (list == nullptr) {
        return ServerReply::httpError(500);
    }
    switch (kept.change) {
        case StackKept::Change::Read:
            return keptRead(request, std::move(envelope));
        case StackKept::Change::ReadOne:
            return keptReadOne(request, *list, std::move(envelope));
        case StackKept::Change::Add:
            return keptAdd(request, *list, std::move(envelope));
        case StackKept::Change::Edit:
            return keptEdit(request, *list, std::move(envelope));
        case StackKept::Change::Remove:
            break;
    }
    return ServerReply::httpError(500);
}

}  // namespace lumesca::localstack
