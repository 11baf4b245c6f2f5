// The home-school lists' hot paths against the raw work they are built on: decoding a list reply into
// row records against parsing its JSON text alone, and reloading the outbox with a large page and
// scrolling through every row against measuring the rows' texts alone.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "foundation/DataGetters.h"
#include "foundation/FontSizeUtil.h"
#include "homeschool/HomeAndeSchoolViewController.h"
#include "homeschool/HomeworkListOutboxListDTO.h"
#include "homeschool/HomeworkListTableViewCell.h"
#include "platform/ui/Screen.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using nlohmann::json;

constexpr std::size_t kDecodeRows = 1000;
constexpr std::size_t kScrollRows = 500;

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
        if (const auto rows = lumesca::dtoArrayForKey(reply, "data")) {
            records.reserve(rows->size());
            for (const auto& row : *rows) {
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

void ScrollOutbox_ours(benchmark::State& state) {
    const json reply = json::parse(replyText(kScrollRows));
    const auto list = ui::make<lumesca::HomeAndeSchoolViewController>();
    list->btnTagNumber = lumesca::HomeSchoolMessageListViewController::kSecondColumnTag;
    const auto& table = list->tableView();
    for (auto _ : state) {
        list->parseHomeworkListData(reply);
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

void ScrollOutbox_raw(benchmark::State& state) {
    const json reply = json::parse(replyText(kScrollRows));
    std::vector<std::string> texts;
    for (const auto& row : reply.at("data")) {
        texts.push_back(row.at("messageContent").get<std::string>());
    }
    const auto width = static_cast<std::int32_t>(ui::Screen::main().width() - 60);
    const ui::Font font = ui::Font::system(16);
    for (auto _ : state) {
        double total = 0;
        for (const std::string& text : texts) {
            total += lumesca::FontSizeUtil::sizeOfString_withFont_withWidth(text, font, width).height;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kScrollRows));
}
BENCHMARK(ScrollOutbox_raw)->Name("ReloadAndScrollOutbox500/raw")->Unit(benchmark::kMillisecond);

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
