#include "api/CommandRow.h"

#include "api/ApiEndpoints.h"
#include "foundation/GlobalData.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "foundation/SkolvaEncrypt.h"
#include "foundation/ValueText.h"
#include "platform/os/Bundle.h"

namespace lumesca {
namespace {

constexpr const char* kClassSpaceOrigin = "n35f47c10";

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
        case CommandUrl::CallersUrl:
            return std::string(callersUrl);
    }
    return {};
}

std::optional<std::string> extendOf(ExtendFrom source) {
    switch (source) {
        case ExtendFrom::LoginRecord:
            return SkolvaEncrypt::extendDES(LoginUserUtil::accessToken().value_or(std::string()));
        case ExtendFrom::Defaults:
            return SkolvaEncrypt::extendDES(GlobalData::getDisk(GlobalData::kTokenKey));
        case ExtendFrom::Empty:
            return SkolvaEncrypt::extendDES("");
        case ExtendFrom::ClassSpaceDES:
            return SkolvaEncrypt::extendDESForClassSpace(
                LoginUserUtil::accessToken().value_or(std::string()));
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
    static const nlohmann::json kAbsent;
    return index < arguments.size() ? arguments[index] : kAbsent;
}

std::string decimalOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return numberText(value);
    }
    if (value.is_number()) {
        return std::to_string(static_cast<long long>(value.get<double>()));
    }
    return value.is_string() ? value.get<std::string>() : std::string("0");
}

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
                 const CommandArguments& arguments) {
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
            fields.emplace_back(name, LoginUserUtil::accessToken().value_or(std::string()));
            return;
        case CommandField::Source::Argument:
            break;
    }
    const nlohmann::json& value = argumentAt(arguments, field.argument);
    if (value.is_null()) {
        if (!field.hasDefault) {
            // Callers pass "" for an absent value; a null would reach the server as "<null>".
            LOG_ERROR("{}: the field {} has no value; sending the empty text", command, name);
        }
        fields.emplace_back(name, std::string(field.text));
        return;
    }
    fields.emplace_back(name, value.is_string() ? value.get<std::string>() : textForm(value));
}

}  // namespace

std::string iosOrigin() {
    return "ios," + os::Bundle::main().shortVersion();
}

BuiltCommand buildCommand(const CommandRow& row, const CommandArguments& arguments,
                          std::string_view callersUrl) {
    BuiltCommand built;
    built.url = urlOf(row, callersUrl);
    if (row.commandType == CommandTypeField::Sent) {
        built.fields.emplace_back("commandtype", std::string(row.command));
    }
    if (auto extend = extendOf(row.extend)) {
        built.fields.emplace_back("extend", std::move(*extend));
    }
    if (auto origin = originOf(row.origin)) {
        built.fields.emplace_back("origin", std::move(*origin));
    }
    for (const CommandField& field : row.fields) {
        appendField(built.fields, row.command, field, arguments);
    }
    return built;
}

}  // namespace lumesca
