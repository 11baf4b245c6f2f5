/*
 * Turns the event list of a server reply into values whose fields are all text, and tells from the
 * two time texts whether an event is running now. Times are parsed only when isInEvent is called,
 * so a malformed one does not keep its event out of the list.
 */
#include "foundation/MainEventModel.h"

#include <nlohmann/json.hpp>

#include "foundation/DateExtensions.h"
#include "foundation/DateParser.h"
#include "foundation/DictionaryValueCheck.h"
#include "platform/os/Clock.h"

namespace lumesca {

std::vector<MainEventModel> MainEventModel::parsingEventsWithList(const nlohmann::json& list) {
    std::vector<MainEventModel> events;
    if (!list.is_array()) {
        return events;
    }
    for (const auto& element : list) {
        // Without this check a stray number or null would become an event with every field empty,
        // which isInEvent counts as open.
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
    event.type = stringForKey(dictionary, "type");
    event.is_verify_phone = stringForKey(dictionary, "is_verify_phone");
    event.kId = stringForKey(dictionary, "id");
    event.name = stringForKey(dictionary, "name");
    event.start_time = stringForKey(dictionary, "start_time");
    event.end_time = stringForKey(dictionary, "end_time");
    event.is_play = stringForKey(dictionary, "is_play");
    event.url = stringForKey(dictionary, "url");
    event.sign_num = stringForKey(dictionary, "sign_num");
    event.sign_prompt = stringForKey(dictionary, "sign_prompt");
    return event;
}

bool MainEventModel::isInEvent() const {
    if (start_time.empty() && end_time.empty()) {
        return true;
    }
    const auto start = DateExtensions::dateWithString(start_time);
    const auto end = DateExtensions::dateWithString(end_time);
    // Both dates must have parsed before they are dereferenced, so an event with only one usable
    // time is out.
    return start && end && DateParser::isBetweenDate_andAnotherDate(os::now(), *start, *end);
}

}  // namespace lumesca
