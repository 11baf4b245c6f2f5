#include "foundation/MainEventModel.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/DateExtensions.h"
#include "foundation/DateParser.h"
#include "foundation/ValueText.h"
#include "platform/os/Clock.h"

namespace lumesca {
namespace {

std::string mainEventField(const nlohmann::json& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? std::string{} : textForm(*found);
}

}  // namespace

std::vector<MainEventModel> MainEventModel::parsingEventsWithList(const nlohmann::json& list) {
    std::vector<MainEventModel> events;
    if (!list.is_array()) {
        return events;
    }
    for (const auto& element : list) {
        if (element.is_object()) {
            events.push_back(fromDictionary(element));
        }
    }
    return events;
}

MainEventModel MainEventModel::fromDictionary(const nlohmann::json& dictionary) {
    MainEventModel event;
    if (!dictionary.is_object()) {
        return event;
    }
    event.type = mainEventField(dictionary, "type");
    event.is_verify_phone = mainEventField(dictionary, "is_verify_phone");
    event.kId = mainEventField(dictionary, "id");
    event.name = mainEventField(dictionary, "name");
    event.start_time = mainEventField(dictionary, "start_time");
    event.end_time = mainEventField(dictionary, "end_time");
    event.is_play = mainEventField(dictionary, "is_play");
    event.url = mainEventField(dictionary, "url");
    event.sign_num = mainEventField(dictionary, "sign_num");
    event.sign_prompt = mainEventField(dictionary, "sign_prompt");
    return event;
}

bool MainEventModel::isInEvent() const {
    if (start_time.empty() && end_time.empty()) {
        return true;
    }
    const auto start = DateExtensions::dateWithString(start_time);
    const auto end = DateExtensions::dateWithString(end_time);
    return start && end && DateParser::isBetweenDate_andAnotherDate(os::now(), *start, *end);
}

}  // namespace lumesca
