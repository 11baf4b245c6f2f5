#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaigns/MainEventManager.h"
#include "foundation/DateParser.h"
#include "foundation/Log.h"
#include "foundation/LoginUserUtil.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/KeyedArchive.h"
#include "platform/os/PropertyList.h"
#include "platform/os/Sandbox.h"

namespace lumesca {
namespace {

// Each user's last sign-in moment, in the record's order.
using SignInDates = std::vector<std::pair<std::string, os::Seconds>>;

constexpr std::string_view kSignInRecordClass = "NSMutableDictionary";

bool signInRecordWrite(const SignInDates& dates) {
    os::KeyedArchiver archiver(kSignInRecordClass);
    for (const auto& [user, date] : dates) {
        archiver.encodeDate(user, date);
    }
    const auto bytes = archiver.finish();
    return bytes && os::writeFileAtomically(MainEventManager::signInRecordPath(),
                                            std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                                             bytes->size()));
}

// The users of the plain property list that earlier runs wrote: a dictionary of <date>s. Entries that hold
// no date are no sign-in. Nothing when the bytes are not such a dictionary.
std::optional<SignInDates> signInRecordFromPlainList(std::string_view bytes) {
    const auto list = os::PropertyList::parse(bytes);
    if (!list || !list->is_object()) {
        return std::nullopt;
    }
    SignInDates dates;
    for (const auto& [user, entry] : list->items()) {
        const auto date = entry.is_object() && entry.size() == 1 ? entry.find("$date") : entry.end();
        if (date != entry.end() && date->is_number()) {
            dates.emplace_back(user, date->get<os::Seconds>());
        }
    }
    return dates;
}

// Nothing for bytes that are no sign-in archive.
std::optional<SignInDates> signInRecordFromArchive(std::string_view bytes) {
    const auto archive = os::KeyedUnarchiver::open(bytes);
    if (!archive || archive->className() != kSignInRecordClass) {
        return std::nullopt;
    }
    SignInDates dates;
    for (const auto& user : archive->keys()) {
        std::optional<os::Seconds> date;
        if (archive->decodeDate(user, date) && date) {
            dates.emplace_back(user, *date);
        }
    }
    return dates;
}

// Empty when the file is missing or reads as neither form. A record in the earlier plain form is rewritten
// as an archive at once, so it is read that way only once.
SignInDates signInRecordRead() {
    const auto bytes = os::readFile(MainEventManager::signInRecordPath());
    if (!bytes) {
        return {};
    }
    if (auto dates = signInRecordFromArchive(*bytes)) {
        return std::move(*dates);
    }
    auto plain = signInRecordFromPlainList(*bytes);
    if (!plain) {
        LOG_WARN("the sign-in record does not read; it counts as empty");
        return {};
    }
    if (!signInRecordWrite(*plain)) {
        LOG_ERROR("the sign-in record of an earlier run could not be rewritten as an archive");
    }
    return std::move(*plain);
}

SignInDates::const_iterator signInRecordEntryOf(const SignInDates& dates, const std::string& user) {
    return std::find_if(dates.begin(), dates.end(), [&user](const auto& entry) { return entry.first == user; });
}

}  // namespace

std::filesystem::path MainEventManager::signInRecordPath() {
    return os::Sandbox::documents() / kSignInRecordFile;
}

bool MainEventManager::saveSignInDate() {
    auto dates = signInRecordRead();
    const std::string user = LoginUserUtil::userId();
    const auto entry = signInRecordEntryOf(dates, user);
    if (entry == dates.end()) {
        dates.emplace_back(user, os::now());
    } else {
        dates[static_cast<std::size_t>(entry - dates.begin())].second = os::now();
    }
    if (!signInRecordWrite(dates)) {
        LOG_ERROR("sign-in record not written");
        return false;
    }
    return true;
}

bool MainEventManager::isOpenedSignInViewToday() {
    const auto dates = signInRecordRead();
    const auto entry = signInRecordEntryOf(dates, LoginUserUtil::userId());
    return entry != dates.end() && DateParser::isToday(entry->second);
}

}  // namespace lumesca
