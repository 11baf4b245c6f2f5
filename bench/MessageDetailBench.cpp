// The message details' hot paths against the raw work they are built on: the delivery list of a message
// sent to a whole grade (decode, order, row heights, the rows on screen) against parsing, a stable
// partition and one text measurement per name; and the read page of as many members (decode, reload)
// against parsing and copying their five fields.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "foundation/FontSizeUtil.h"
#include "homeschool/ReadedDetailViewController.h"
#include "homeschool/SendMsgStatusCell.h"
#include "homeschool/SendStatusViewController.h"
#include "platform/ui/Screen.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using nlohmann::json;

// The benchmark names below spell this count out as 2000, so they must change with it.
constexpr std::size_t kDetailBenchRecipients = 2000;

// The appended index makes every name distinct while length and script repeat every six rows:
// index 7 picks entry 1 and gives 李华7.
std::string detailBenchName(std::size_t index) {
    static const std::vector<std::string> names = {"王小明", "李华", "张伟同学的家长", "Chen Jing", "赵雪梅",
                                                   "欧阳娜娜的妈妈"};
    return names[index % names.size()] + std::to_string(index);
}

std::string deliveryReplyText() {
    json data = json::array();
    for (std::size_t index = 0; index < kDetailBenchRecipients; ++index) {
        // The cast to int comes before the subtraction, since 0 - 1 in size_t would wrap. States
        // run -1, 0, 1, 2, 3 and repeat, so the groups arrive interleaved and the ordering has
        // rows to move.
        data.push_back({{"userId", std::to_string(50000 + index)},
                        {"userName", detailBenchName(index)},
                        {"stutas", static_cast<int>(index % 5) - 1},
                        {"flag", index % 3 == 0}});
    }
    // nlohmann turns a braced list into an object when every element is a pair starting with a
    // string; otherwise it becomes an array.
    return json{{"result", "1"}, {"data", std::move(data)}}.dump();
}

// Here flag is the text "1" or "0", not a boolean as in the delivery reply. ReadPage_raw reads all
// five fields as strings and would throw on another type.
std::string membersReplyText() {
    json data = json::array();
    for (std::size_t index = 0; index < kDetailBenchRecipients; ++index) {
        data.push_back({{"userId", std::to_string(50000 + index)},
                        {"userName", detailBenchName(index)},
                        {"picture", "http://files.test/avatar/" + std::to_string(index) + ".jpg"},
                        {"phone", "138" + std::to_string(10000000 + index)},
                        {"flag", index % 2 ? "1" : "0"}});
    }
    return json{{"result", "1"}, {"data", std::move(data)}}.dump();
}

// The reply text and the page are made once, outside the timing; parsing stays inside the loop
// because the raw side pays for it too. Layout is asked for after the reload, within the same
// iteration, so its cost is counted here.
void DeliveryList_ours(benchmark::State& state) {
    const std::string text = deliveryReplyText();
    const auto page = ui::make<lumesca::SendStatusViewController>();
    auto& table = *page->tableView();
    for (auto _ : state) {
        page->parseMessageStutasListData(json::parse(text));
        table.reloadData();
        table.layoutIfNeeded();
        benchmark::DoNotOptimize(table.visibleCells().size());
    }
    // Counts recipients rather than replies: 10 iterations report 20,000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDetailBenchRecipients));
}
BENCHMARK(DeliveryList_ours)->Name("DeliveryList2000/ours")->Unit(benchmark::kMillisecond);

void DeliveryList_raw(benchmark::State& state) {
    const std::string text = deliveryReplyText();
    // A third of the screen's width after taking off 30, with the fraction dropped: a width of 320
    // gives 290 / 3, so 96.
    const auto column = static_cast<std::int32_t>((ui::Screen::main().width() - 30) / 3);
    const ui::Font font = ui::Font::system(15);
    for (auto _ : state) {
        const json reply = json::parse(text);
        // The rows are copied out because reply is const and the partitions below must move
        // elements.
        std::vector<json> rows(reply.at("data").begin(), reply.at("data").end());
        // Moves rows whose state is neither 0 nor 1 to the front and returns the end of that
        // group, so failed points at the first row after them. The second pass starts there and
        // puts 0 before 1. Reply order survives within each group: -1, 0, 1, 2, 3 becomes -1, 2,
        // 3, 0, 1.
        const auto failed = std::stable_partition(rows.begin(), rows.end(), [](const json& row) {
            const int state = row.at("stutas").get<int>();
            return state != 0 && state != 1;
        });
        std::stable_partition(failed, rows.end(), [](const json& row) { return row.at("stutas").get<int>() == 0; });
        double total = 0;
        for (const json& row : rows) {
            total += lumesca::FontSizeUtil::sizeOfString_withFont_withWidth(row.at("userName").get<std::string>(),
                                                                            font, column)
                         .height;
        }
        // Summing the heights and handing over the total keeps the compiler from dropping the
        // measurements as unused.
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDetailBenchRecipients));
}
BENCHMARK(DeliveryList_raw)->Name("DeliveryList2000/raw")->Unit(benchmark::kMillisecond);

void ReadPage_ours(benchmark::State& state) {
    const std::string text = membersReplyText();
    const auto page = ui::make<lumesca::ReadedDetailViewController>();
    auto& table = *page->tableView();
    for (auto _ : state) {
        page->parseMessageReadStatus(json::parse(text));
        table.reloadData();
        table.layoutIfNeeded();
        benchmark::DoNotOptimize(page->memberStateListArr.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDetailBenchRecipients));
}
BENCHMARK(ReadPage_ours)->Name("ReadPage2000/ours")->Unit(benchmark::kMillisecond);

// ReadPage_raw fills this by position. All five fields are strings, so a changed order here would
// still compile and silently mix them up.
struct DetailBenchMember {
    std::string userId, userName, picture, phone, flag;
};

void ReadPage_raw(benchmark::State& state) {
    const std::string text = membersReplyText();
    for (auto _ : state) {
        const json reply = json::parse(text);
        // Created anew in each iteration and not reserved, so the vector's growth is part of the
        // measured time.
        std::vector<DetailBenchMember> members;
        for (const json& row : reply.at("data")) {
            members.push_back({row.at("userId").get<std::string>(), row.at("userName").get<std::string>(),
                               row.at("picture").get<std::string>(), row.at("phone").get<std::string>(),
                               row.at("flag").get<std::string>()});
        }
        benchmark::DoNotOptimize(members.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kDetailBenchRecipients));
}
BENCHMARK(ReadPage_raw)->Name("ReadPage2000/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The pages' base opens the local database: keep it in a scratch sandbox, never the user's own.
    const auto home =
        std::filesystem::temp_directory_path() / ("lumesca-bench-message-detail-" + std::to_string(getpid()));
    // The process id in the name keeps runs going on at the same time out of each other's
    // directory.
    std::filesystem::create_directories(home);
    // Must come before the run, because the benchmark functions create the pages. The final 1
    // replaces a value inherited from the environment.
    setenv("LUMESCA_HOME", home.c_str(), 1);
    // The result is held so that the scratch directory can be removed after the pages are done
    // with it and before main returns.
    const int result = lumesca::bench::runWithRatios(argc, argv);
    std::filesystem::remove_all(home);
    return result;
}
