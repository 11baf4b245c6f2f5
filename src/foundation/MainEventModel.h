#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumesca {

// One operator event open for the logged-in user, as the "getEvensNew" reply lists it. Every field is the
// text of the reply value under its key (decimal text for a number), or the empty text when the key is
// missing or null: a null address, name or prompt never reaches a page or the screen as "<null>".
class MainEventModel {
  public:
    static constexpr const char* kTypeTraffic = "1";
    static constexpr const char* kTypeSignIn = "2";
    static constexpr const char* kTypeOverdue = "3";

    // One event from each map of the list, in order; anything that is not a map is skipped, and a value
    // that is not a list gives no events.
    static std::vector<MainEventModel> parsingEventsWithList(const nlohmann::json& list);
    static MainEventModel fromDictionary(const nlohmann::json& dictionary);

    // Whether now lies strictly inside the event's window. An event with neither time (missing, null or
    // empty) is always in it; a time that does not read as "yyyy-MM-dd HH:mm:ss" (a lone blank time, the
    // text "<null>") keeps it out.
    bool isInEvent() const;

    std::string type;             // "1" free-data campaign, "2" daily sign-in, "3" plan about to expire
    std::string is_verify_phone;  // kept as sent
    std::string kId;              // "id"
    std::string name;             // the page title, or the service the expiry alert names
    std::string start_time;
    std::string end_time;
    std::string is_play;  // "1": never prompted
    std::string url;      // the event page
    std::string sign_num;
    std::string sign_prompt;
};

}  // namespace lumesca
