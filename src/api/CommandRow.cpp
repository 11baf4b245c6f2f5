/*
 * Turns a command row and its positional arguments into the URL and the form fields of one
 * request. `buildCommand` picks the address, adds path segments, makes the common fields, then
 * adds the row's own fields in table order, each by its source. The login token is read lazily
 * into the result's `accessToken`, which is passed by reference through the helpers so that they
 * share one read. Nothing is sent or signed here. The names of change commands are gathered
 * separately, as `changing` marks their rows.
 */
#include "api/CommandRow.h"

#include "api/ApiEndpoints.h"
#include "api/HttpConnctionManager.h"
#include "foundation/DataGetters.h"
#include "foundation/DictionaryValueCheck.h"
#include "foundation/GlobalData.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/ValueText.h"
#include "platform/os/Bundle.h"

namespace lumesca {
namespace {

constexpr const char* kClassSpaceOrigin = "n35f47c10";

// `callersUrl` counts for `CallersUrl` alone, and `row.path` only for the kinds that join a path
// to a server's base. The final return serves a value outside the enumerators and gives an empty
// URL.
std::string urlOf(const CommandRow& row, std::string_view callersUrl) {
    switch (row.url) {
        case CommandUrl::Gateway:
            return ApiEndpoints::terminalGateway();
        case CommandUrl::GatewayFolder:
            return ApiEndpoints::terminalGatewayFolder();
        case CommandUrl::GatewayHost:
            return ApiEndpoints::gatewayHost(row.path);
        case CommandUrl::TerminalClientPath:
            return ApiEndpoints::terminalClientPath(row.command);
        case CommandUrl::ClassSpace:
            return ApiEndpoints::classSpace();
        case CommandUrl::Articles:
            return ApiEndpoints::articles();
        case CommandUrl::ApiServer:
            return ApiEndpoints::apiServer(row.path);
        case CommandUrl::LegacyServer:
            return ApiEndpoints::legacyInterfaces(row.path);
        case CommandUrl::OnlineHost:
            return ApiEndpoints::onlineHost(row.path);
        case CommandUrl::FileHost:
            return ApiEndpoints::fileHost(row.path);
        case CommandUrl::CallersUrl:
            return std::string(callersUrl);
    }
    return {};
}

// A call reads the login record at most once: its extend, its token field and the session it is sent in all
// take the token of that one read.
const std::string& commandLoginToken(std::optional<std::string>& read) {
    // Tests whether the record was read, not whether it held a token: with nobody logged in the
    // empty text is stored, and later calls return it without a second read. The returned
    // reference points into the caller's optional, so it lasts only as long as that does.
    if (!read) {
        read = LoginUserUtil::accessToken().value_or(std::string());
    }
    return *read;
}

// Only `LoginRecord` and `ClassSpaceDES` go through the shared read. `Defaults` takes its token
// from the stored defaults and leaves `accessToken` unset, and `Empty` encodes the empty text, so
// the field is still sent. `None` alone leaves the field out.
std::optional<std::string> extendOf(ExtendFrom source, std::optional<std::string>& accessToken) {
    switch (source) {
        case ExtendFrom::LoginRecord:
            return SkolvaEncrypt::extendDES(commandLoginToken(accessToken));
        case ExtendFrom::Defaults:
            return SkolvaEncrypt::extendDES(GlobalData::getDisk(GlobalData::kTokenKey));
        case ExtendFrom::Empty:
            return SkolvaEncrypt::extendDES("");
        case ExtendFrom::ClassSpaceDES:
            return SkolvaEncrypt::extendDESForClassSpace(commandLoginToken(accessToken));
        case ExtendFrom::None:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> originOf(OriginKind kind) {
    switch (kind) {
        case OriginKind::IosVersion:
            return iosOrigin();
        case OriginKind::ClassSpaceCode:
            return std::string(kClassSpaceOrigin);
        case OriginKind::None:
            return std::nullopt;
    }
    return std::nullopt;
}

const nlohmann::json& argumentAt(const CommandArguments& arguments, std::size_t index) {
    // Static because the function returns a reference: an index past the end yields this null, so
    // a short argument list behaves like one whose missing entries are null.
    static const nlohmann::json kAbsent;
    return index < arguments.size() ? arguments[index] : kAbsent;
}

// A text passes through unchanged, without a check that it holds digits. Null, booleans, arrays
// and dictionaries all become "0", so a `Number` field is sent even when its argument is missing.
std::string decimalOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return numberText(value);
    }
    if (value.is_number()) {
        return std::to_string(integerValueOf(value, 0));
    }
    return value.is_string() ? value.get<std::string>() : std::string("0");
}

std::string leadingIntegerOf(const nlohmann::json& value) {
    // `integerForKey` reads from a dictionary, so the value is wrapped under a throwaway key.
    return std::to_string(integerForKey(nlohmann::json{{"value", value}}, "value"));
}

// The caller's own form: what the row sets itself is set afresh.
void appendCallerEntries(ApiFields& fields, std::string_view command, const nlohmann::json& entries) {
    if (!entries.is_object()) {
        LOG_ERROR("{}: the form needs a dictionary of fields", command);
        return;
    }
    for (const auto& [name, value] : entries.items()) {
        // `commonFieldsOf` supplies these three according to the row; letting the caller's copies
        // through could send a name twice, with differing values.
        if (name == "commandtype" || name == "extend" || name == "origin") {
            continue;
        }
        fields.emplace_back(name, value.is_string() ? value.get<std::string>() : textForm(value));
    }
}

// With the name "list", the records {"id":"1","n":"a"} and {"id":"2"} give "list[][id]"=1,
// "list[][n]"=a, "list[][id]"=2. Keys come out in the json object's sorted order, so a new record
// shows only by a name repeating. An empty array adds no field, and entries that are not
// dictionaries are skipped.
void appendRecords(ApiFields& fields, std::string_view name, const nlohmann::json& records) {
    if (!records.is_array()) {
        LOG_ERROR("the field {} needs an array of records", name);
        return;
    }
    for (const auto& record : records) {
        if (!record.is_object()) {
            continue;
        }
        for (const auto& [key, value] : record.items()) {
            fields.emplace_back(std::string(name) + "[][" + key + "]",
                                value.is_string() ? value.get<std::string>() : textForm(value));
        }
    }
}

void appendField(ApiFields& fields, std::string_view command, const CommandField& field,
                 const CommandArguments& arguments, std::optional<std::string>& accessToken) {
    const std::string name(field.name);
    switch (field.source) {
        case CommandField::Source::Literal:
            fields.emplace_back(name, std::string(field.text));
            return;
        case CommandField::Source::Number:
            fields.emplace_back(name, decimalOf(argumentAt(arguments, field.argument)));
            return;
        case CommandField::Source::RecordArray:
            appendRecords(fields, field.name, argumentAt(arguments, field.argument));
            return;
        case CommandField::Source::LoginToken:
            fields.emplace_back(name, commandLoginToken(accessToken));
            return;
        case CommandField::Source::StoredValue:
            fields.emplace_back(name, GlobalData::getDisk(std::string(field.text)));
            return;
        case CommandField::Source::LeadingInteger:
            fields.emplace_back(name, leadingIntegerOf(argumentAt(arguments, field.argument)));
            return;
        case CommandField::Source::IntegerWhenGiven: {
            const nlohmann::json& value = argumentAt(arguments, field.argument);
            // Zero is a given value and is sent; only null and the empty text drop the field.
            if (!value.is_null() && value != "") {
                fields.emplace_back(name, leadingIntegerOf(value));
            }
            return;
        }
        case CommandField::Source::CallerEntries:
            appendCallerEntries(fields, command, argumentAt(arguments, field.argument));
            return;
        case CommandField::Source::PathSegment:
            // Already placed in the URL by `appendPathSegments`; adding it here would send it a
            // second time as a field.
            return;
        case CommandField::Source::WhenGiven:
        case CommandField::Source::Argument:
            // These two share the code below and differ only when the argument is null:
            // `WhenGiven` then drops the field, while `Argument` sends `field.text`.
            break;
    }
    const nlohmann::json& value = argumentAt(arguments, field.argument);
    if (value.is_null() && field.source == CommandField::Source::WhenGiven) {
        return;
    }
    if (value.is_null()) {
        if (!field.hasDefault) {
            // Callers pass "" for an absent value; a null would reach the server as "<null>".
            LOG_ERROR("{}: the field {} has no value; sending the empty text", command, name);
        }
        // Holds the default given to `argumentOr`, or the empty text for a field made by
        // `argument`. An argument that is itself "" is not null, so it goes out as "" and does not
        // take the default.
        fields.emplace_back(name, std::string(field.text));
        return;
    }
    fields.emplace_back(name, value.is_string() ? value.get<std::string>() : textForm(value));
}

// The common fields of the row, in the order `commandtype`, `extend`, `origin`.
ApiFields commonFieldsOf(const CommandRow& row, std::optional<std::string>& accessToken) {
    ApiFields fields;
    if (row.commandType == CommandTypeField::Sent) {
        fields.emplace_back("commandtype", std::string(row.command));
    }
    if (auto extend = extendOf(row.extend, accessToken)) {
        fields.emplace_back("extend", std::move(*extend));
    }
    if (auto origin = originOf(row.origin)) {
        fields.emplace_back("origin", std::move(*origin));
    }
    return fields;
}

// A value from the caller stands in the path as one segment: "/", "?" or "#" in it cannot reach another
// address.
void appendPathSegments(std::string& url, const CommandRow& row, const CommandArguments& arguments) {
    // Segments follow the order of the row's fields, whatever their argument indexes. A URL ending
    // in "x/list" with the arguments "7" and "9" becomes "x/list/7/9". The slash is added only
    // when the URL does not end in one.
    for (const CommandField& field : row.fields) {
        if (field.source != CommandField::Source::PathSegment) {
            continue;
        }
        const nlohmann::json& value = argumentAt(arguments, field.argument);
        if (!url.ends_with('/')) {
            url += '/';
        }
        url += HttpConnctionManager::encodeToPercentEscapeString(value.is_string() ? value.get<std::string>()
                                                                                   : textForm(value));
    }
}

// The fields a=1 and b=2 give "?a=1&b=2", and no fields give the empty text, so the URL then gets
// no bare "?". Names are escaped as well as values.
std::string queryOf(const ApiFields& fields) {
    std::string query;
    for (const auto& [name, value] : fields) {
        query += query.empty() ? "?" : "&";
        query += HttpConnctionManager::encodeToPercentEscapeString(name) + "=" +
                 HttpConnctionManager::encodeToPercentEscapeString(value);
    }
    return query;
}

}  // namespace

namespace {

std::set<std::string, std::less<>>& changeCommandNames() {
    // Inside the function so that it exists at the first call: rows are made during static
    // initialisation, whose order across source files is not fixed.
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

CommandRow changing(CommandRow row) {
    row.effect = CommandEffect::Changes;
    // A set, so marking two rows of the same command lists it once. The name is copied, while the
    // row itself keeps only a view.
    changeCommandNames().emplace(row.command);
    return row;
}

const std::set<std::string, std::less<>>& changeCommands() {
    return changeCommandNames();
}

CommandRow pathCommand(CommandUrl server, std::string_view path, std::vector<CommandField> fields) {
    // The path doubles as the command, so logs, change owners and `changeCommands` know the row by
    // its path. Both are views, so the text must outlive the row, as a string literal does.
    // Primitive and origin keep their defaults: a signed post with the iOS origin.
    return CommandRow{.command = path,
                      .url = server,
                      .extend = ExtendFrom::Defaults,
                      .commandType = CommandTypeField::Omitted,
                      .fields = std::move(fields),
                      .path = path};
}

std::string iosOrigin() {
    return "ios," + os::Bundle::main().shortVersion();
}

BuiltCommand buildCommand(const CommandRow& row, const CommandArguments& arguments,
                          std::string_view callersUrl) {
    BuiltCommand built;
    built.url = urlOf(row, callersUrl);
    // Has to come before the query is added below, or the segments would land behind the "?".
    appendPathSegments(built.url, row, arguments);
    // Made before the row's own fields even when they are placed last, so the token is already
    // read if `extend` needs it and a `LoginToken` field reuses it.
    ApiFields common = commonFieldsOf(row, built.accessToken);
    if (row.common == CommonFields::First) {
        built.fields = std::move(common);
    }
    for (const CommandField& field : row.fields) {
        appendField(built.fields, row.command, field, arguments, built.accessToken);
    }
    if (row.common == CommonFields::Last) {
        built.fields.insert(built.fields.end(), common.begin(), common.end());
    }
    if (row.primitive == CommandPrimitive::PlainGet) {
        built.url += queryOf(built.fields);
        // The query now carries the fields; leaving them in the form as well would hand them over
        // twice.
        built.fields.clear();
    }
    return built;
}

}  // namespace lumesca
