// The home-school lists' hot paths against the raw work they are built on: decoding a list reply into
// row records against parsing its JSON text alone; reloading the outbox (asked and landed as the screen
// does) with a large page and scrolling through every row, against decoding and measuring the rows' texts
// and laying out each row as it comes into view with plain values; reloading a large month of the sent
// homework list with every row's height, against decoding and measuring the rows' texts alone; folding an
// office recipient choice against joining the same ids.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <nlohmann/json.hpp>

#include "contacts/Friend.h"
#include "foundation/DataGetters.h"
#include "foundation/FontSizeUtil.h"
#include "foundation/LoginUserUtil.h"
#include "homeschool/FriendGroup.h"
#include "homeschool/HomeAndeSchoolViewController.h"
#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "homeschool/OfficeRecipientFold.h"
#include "homework/HomeworkListViewController.h"
#include "platform/ui/Screen.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using nlohmann::json;

constexpr std::size_t kDecodeRows = 1000;
constexpr std::size_t kScrollRows = 500;
constexpr std::size_t kMonthRows = 5000;
constexpr std::size_t kOfficeGroups = 40;
constexpr std::size_t kOfficeGroupMembers = 80;
constexpr std::size_t kSchoolWideMembers = 3000;

// Message texts of 20 to 200 characters from a fixed seed, so every run measures the same rows.
std::string messageText(std::mt19937& random) {
    const std::vector<std::string> words = {"今天", "作业", "请", "家长", "签字", "明天", "上午", "八点",
                                            "集合", "谢谢", "数学", "第三课", "练习", "the ", "class ", "，"};
    std::uniform_int_distribution<std::size_t> pickWord(0, words.size() - 1);
    std::uniform_int_distribution<int> pickLength(10, 100);
    std::string text;
    for (int word = pickLength(random); word > 0; --word) {
        text += words[pickWord(random)];
    }
    return text;
}

// A list reply as the gateway's decrypted JSON text.
std::string replyText(std::size_t rows) {
    std::mt19937 random(23);
    json data = json::array();
    for (std::size_t index = 0; index < rows; ++index) {
        data.push_back({{"id", std::to_string(90000 + index)},
                        {"subjectName", index % 3 ? "语文" : ""},
                        {"recvTime", "2016-05-03 08:30:00"},
                        {"sendUserId", 6000 + index % 40},
                        {"sendUserName", "张老师"},
                        {"recvUserName", "一年级一班;一年级二班;一年级三班"},
                        {"messageContent", messageText(random)},
                        {"readFlag", "0"},
                        {"messageType", index % 2 ? "2" : "14"},
                        {"isCancle", index % 7 ? "0" : "1"}});
    }
    return json{{"result", "1"}, {"msg", "成功"}, {"data", std::move(data)}}.dump();
}

void DecodeListReply_ours(benchmark::State& state) {
    const std::string text = replyText(kDecodeRows);
    for (auto _ : state) {
        const json reply = json::parse(text);
        std::vector<std::shared_ptr<lumesca::HomeworkListOutboxListDTO>> records;
        // As the lists decode a page: the rows are read where they lie in the reply, never copied first.
        if (const nlohmann::json* rows = lumesca::dtoArrayInPlaceForKey(reply, "data")) {
            records.reserve(rows->size());
            for (const auto& row : *rows) {
                if (!row.is_object()) {
                    continue;
                }
                auto record = std::make_shared<lumesca::HomeworkListOutboxListDTO>();
                record->encodeFromDictionary(row);
                records.push_back(std::move(record));
            }
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDecodeRows));
}
BENCHMARK(DecodeListReply_ours)->Name("DecodeListReply1000/ours")->Unit(benchmark::kMillisecond);

void DecodeListReply_raw(benchmark::State& state) {
    const std::string text = replyText(kDecodeRows);
    for (auto _ : state) {
        const json reply = json::parse(text);
        benchmark::DoNotOptimize(reply.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDecodeRows));
}
BENCHMARK(DecodeListReply_raw)->Name("DecodeListReply1000/raw")->Unit(benchmark::kMillisecond);

// A list whose server answers each page at once with the same reply: a reload goes the screen's whole
// way, asked through its paged list and landed by its parser, without the wire.
template <class List>
class AnsweredList : public List {
  public:
    const json* reply = nullptr;

  protected:
    void sendPageRequest(const std::string&, lumesca::SuccessBlock success, lumesca::FailedBlock) override {
        success(*reply);
    }
};

void ScrollOutbox_ours(benchmark::State& state) {
    const json reply = json::parse(replyText(kScrollRows));
    const auto list = ui::make<AnsweredList<lumesca::HomeAndeSchoolViewController>>();
    list->reply = &reply;
    list->btnTagNumber = lumesca::HomeSchoolMessageListViewController::kSecondColumnTag;
    const auto& table = list->tableView();
    for (auto _ : state) {
        list->requestData(true);
        const double page = table->frame().height();
        const double end = table->contentSize().height;
        for (double offset = 0; offset < end; offset += page) {
            table->setContentOffset({0, offset});
            table->layoutIfNeeded();
        }
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kScrollRows));
}
BENCHMARK(ScrollOutbox_ours)->Name("ReloadAndScrollOutbox500/ours")->Unit(benchmark::kMillisecond);

// The raw side of a list's reload, the same work a reload does with the library alone: every row of the page
// decoded into its texts (a number as its decimal text), as the list does on each reload, then the rows'
// texts measured as the rows' heights measure them.
struct RawListRow {
    std::string id, subjectName, recvTime, sendUserId, sendUserName, recvUserName, messageContent, readFlag,
        messageType, isCancle;
    double contentHeight = 0;
};

std::string rawRowText(const json& row, const char* key) {
    const auto field = row.find(key);
    if (field == row.end()) {
        return {};
    }
    return field->is_string() ? field->get<std::string>() : field->dump();
}

void decodeAndMeasureRows(const json& reply, std::vector<RawListRow>& decoded) {
    const auto width = static_cast<std::int32_t>(ui::Screen::main().width() - 60);
    const ui::Font font = ui::Font::system(16);
    decoded.clear();
    decoded.reserve(reply.at("data").size());
    for (const auto& row : reply.at("data")) {
        decoded.push_back({rawRowText(row, "id"), rawRowText(row, "subjectName"), rawRowText(row, "recvTime"),
                           rawRowText(row, "sendUserId"), rawRowText(row, "sendUserName"),
                           rawRowText(row, "recvUserName"), rawRowText(row, "messageContent"),
                           rawRowText(row, "readFlag"), rawRowText(row, "messageType"),
                           rawRowText(row, "isCancle")});
    }
    for (RawListRow& row : decoded) {
        row.contentHeight =
            lumesca::FontSizeUtil::sizeOfString_withFont_withWidth(row.messageContent, font, width).height;
    }
}

void measureRowTexts(benchmark::State& state, std::size_t rows) {
    const json reply = json::parse(replyText(rows));
    for (auto _ : state) {
        std::vector<RawListRow> decoded;
        decodeAndMeasureRows(reply, decoded);
        double total = 0;
        for (const RawListRow& row : decoded) {
            total += row.contentHeight;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rows));
}

// A shown outbox row laid out with plain values: its card's pieces' places and the texts they show, as a
// sent message's card places and fills them.
struct RawCardRow {
    ui::Rect card, kind, subject, date, content, name, separator, caption, cancel, share;
    std::string_view kindTag, contentText;
    std::string subjectTag, dateText, nameLine, shareName;
    bool cancellable = false;
    bool shareShown = false;
};

std::string_view rawSentKindTag(std::string_view kind) {
    if (kind == "2") {
        return "通知";
    }
    if (kind == "14") {
        return "作业";
    }
    if (kind == "3") {
        return "评语";
    }
    if (kind == "4") {
        return "成绩";
    }
    return {};
}

// The first `units` UTF-16 units of a UTF-8 text, never cutting a character.
std::string_view rawUtf16Front(std::string_view text, std::size_t units) {
    std::int32_t at = 0;
    std::size_t counted = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (at < length) {
        const std::int32_t start = at;
        UChar32 character = 0;
        U8_NEXT(text.data(), at, length, character);
        counted += character >= 0 ? static_cast<std::size_t>(U16_LENGTH(character)) : 1;
        if (counted > units) {
            return text.substr(0, static_cast<std::size_t>(start));
        }
    }
    return text;
}

// "收件人: " and the first two recipients, with their count past two.
std::string rawRecipientLine(std::string_view recipients) {
    std::string line = "收件人:";
    if (recipients.empty()) {
        return line;
    }
    line += ' ';
    const std::size_t first = recipients.find(';');
    if (first == std::string_view::npos) {
        return line += recipients;
    }
    const std::size_t second = recipients.find(';', first + 1);
    line += recipients.substr(0, second);
    if (second != std::string_view::npos) {
        const auto count =
            1 + static_cast<std::size_t>(std::count(recipients.begin(), recipients.end(), ';'));
        line += "等";
        line += std::to_string(count);
        line += "人";
    }
    return line;
}

void layOutRawCard(const RawListRow& row, double width, bool teacher, RawCardRow& card) {
    constexpr double kSide = 10, kInner = 20, kTextTop = 50, kTag = 40, kExtra = 115, kBar = 30;
    const double text = row.contentHeight;
    card.card = {kSide, 0, width - 2 * kSide, text + kExtra};
    card.kind = {kInner, 10, kTag, kTag};
    card.kindTag = rawSentKindTag(row.messageType);
    const std::string_view subject = row.subjectName.empty() ? std::string_view("不限") : row.subjectName;
    card.subjectTag.assign("[").append(subject).append("]");
    card.subject = {card.kind.maxX(), 10, kTag, kTag};
    card.date = {width - 140, 10, 100, kTag};
    card.dateText.assign(rawUtf16Front(row.recvTime, 10));
    card.content = {kInner, kTextTop, width - 60, text};
    card.contentText = row.messageContent;
    card.name = {kInner, kTextTop + text, width - 60, 20};
    card.nameLine = teacher ? rawRecipientLine(row.recvUserName) : "来自:" + row.sendUserName;
    card.separator = {0, card.name.maxY() + 10, card.card.width(), 0.5};
    const double barTop = card.separator.maxY();
    card.caption = {kInner, barTop, 90, kBar};
    card.cancel = {width - 170, barTop, 150, kBar};
    card.cancellable = row.isCancle == "1";
    card.share = {width - 64, barTop + 3, 24, 24};
    card.shareShown = row.isCancle == "0";
    card.shareName.assign(card.kindTag).append(" ").append(card.dateText).append("，分享");
}

// Reloaded as the list reloads, then scrolled a screen at a time from the top to the end: each row is laid
// out once as it comes into view, into the few card rows a screen holds, as the list fills its reused cells.
void ScrollOutbox_raw(benchmark::State& state) {
    const json reply = json::parse(replyText(kScrollRows));
    const double width = ui::Screen::main().width();
    const double page = ui::Screen::main().height() - (64 + 2 * 40);  // under the navigation and the two bars
    const bool teacher = lumesca::LoginUserUtil::isTeacher();
    constexpr double kGap = 20, kExtra = 115;
    std::vector<RawListRow> decoded;
    std::vector<RawCardRow> shown(16);
    for (auto _ : state) {
        decodeAndMeasureRows(reply, decoded);
        double end = 0;
        for (const RawListRow& row : decoded) {
            end += kGap + row.contentHeight + kExtra;
        }
        std::size_t next = 0;
        double nextTop = kGap;
        for (double offset = 0; offset < end; offset += page) {
            while (next < decoded.size() && nextTop < offset + page) {
                layOutRawCard(decoded[next], width, teacher, shown[next % shown.size()]);
                nextTop += decoded[next].contentHeight + kExtra + kGap;
                ++next;
            }
        }
        benchmark::DoNotOptimize(shown.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kScrollRows));
}
BENCHMARK(ScrollOutbox_raw)->Name("ReloadAndScrollOutbox500/raw")->Unit(benchmark::kMillisecond);

void ReloadMonthList_ours(benchmark::State& state) {
    const json reply = json::parse(replyText(kMonthRows));
    const auto list = ui::make<AnsweredList<lumesca::HomeworkListViewController>>();
    list->reply = &reply;
    auto& table = *list->tableView();
    for (auto _ : state) {
        list->requestData(true);
        double total = 0;
        for (int row = 0; row < static_cast<int>(kMonthRows); ++row) {
            total += list->heightForRow(table, {0, row}).value_or(0);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMonthRows));
}
BENCHMARK(ReloadMonthList_ours)->Name("ReloadMonthList5000/ours")->Unit(benchmark::kMillisecond);

void ReloadMonthList_raw(benchmark::State& state) {
    measureRowTexts(state, kMonthRows);
}
BENCHMARK(ReloadMonthList_raw)->Name("ReloadMonthList5000/raw")->Unit(benchmark::kMillisecond);

// The school-wide group first, chosen whole, then 40 groups of 80: the even ones whole, the odd ones half.
struct OfficeChoice {
    std::vector<std::shared_ptr<lumesca::FriendGroup>> groups;
    lumesca::RecipientMembersByGroup all;
    lumesca::RecipientMembersByGroup chosen;
};

OfficeChoice officeChoice() {
    OfficeChoice choice;
    const auto addGroup = [&choice](const std::string& id, const std::string& name, std::size_t members,
                                    bool whole) {
        auto group = std::make_shared<lumesca::FriendGroup>();
        group->group_id = id;
        group->group_name = name;
        group->group_type = "3";
        for (std::size_t index = 0; index < members; ++index) {
            auto member = std::make_shared<lumesca::Friend>();
            member->userId = id + "-" + std::to_string(index);
            member->name = "成员" + std::to_string(index);
            group->group_members.push_back(member);
        }
        choice.all[id] = group->group_members;
        auto& picked = choice.chosen[id];
        for (std::size_t index = 0; index < members; index += whole ? 1 : 2) {
            picked.push_back(group->group_members[index]);
        }
        choice.groups.push_back(std::move(group));
    };
    addGroup("900", "全校联系人", kSchoolWideMembers, true);
    for (std::size_t index = 0; index < kOfficeGroups; ++index) {
        addGroup(std::to_string(100 + index), "组" + std::to_string(index), kOfficeGroupMembers, index % 2 == 0);
    }
    return choice;
}

void FoldOfficeRecipients_ours(benchmark::State& state) {
    const OfficeChoice choice = officeChoice();
    for (auto _ : state) {
        const auto fold = lumesca::OfficeRecipientFold::of(choice.chosen, choice.all, choice.groups);
        benchmark::DoNotOptimize(fold.userIds.data());
    }
}
BENCHMARK(FoldOfficeRecipients_ours)->Name("FoldOfficeRecipients/ours")->Unit(benchmark::kMicrosecond);

// The same ids, types and names joined into strings reserved beforehand, the choice walked in order.
void FoldOfficeRecipients_raw(benchmark::State& state) {
    const OfficeChoice choice = officeChoice();
    for (auto _ : state) {
        std::string groupIds, groupTypes, userIds, userGroupIds, userGroupTypes, names;
        for (std::string* text : {&groupIds, &groupTypes, &userIds, &userGroupIds, &userGroupTypes, &names}) {
            text->reserve(64 * 1024);
        }
        const auto join = [](std::string& list, const std::string& item) {
            if (!list.empty()) {
                list += ',';
            }
            list += item;
        };
        for (const auto& group : choice.groups) {
            const auto& picked = choice.chosen.at(group->group_id);
            if (group == choice.groups.front() || picked.size() != group->group_members.size()) {
                for (const auto& member : picked) {
                    join(userIds, member->userId);
                    join(userGroupIds, group->group_id);
                    join(userGroupTypes, "3");
                    join(names, member->name);
                }
            } else {
                join(groupIds, group->group_id);
                join(groupTypes, "3");
                join(names, group->group_name);
            }
        }
        benchmark::DoNotOptimize(userIds.data());
    }
}
BENCHMARK(FoldOfficeRecipients_raw)->Name("FoldOfficeRecipients/raw")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The list opens the local database: keep it in a scratch sandbox, never the user's own.
    const auto home =
        std::filesystem::temp_directory_path() / ("lumesca-bench-homeschool-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("LUMESCA_HOME", home.c_str(), 1);
    const int result = lumesca::bench::runWithRatios(argc, argv);
    std::filesystem::remove_all(home);
    return result;
}
