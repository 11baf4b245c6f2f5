// The template search's hot path against the raw work it is built on: a reply of 5,000 templates decoded
// into rows and laid out in the search table, against parsing the same reply and copying its three fields.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "homework/TemplateSearchViewController.h"
#include "support/RatioReporter.h"
#include "widgets/SpeCommonTableView.h"

namespace {

using nlohmann::json;

constexpr std::size_t kTemplates = 5000;

// A search reply as the gateway's decrypted JSON text; ids alternate between numbers and text, as servers
// send them.
std::string searchReplyText() {
    json data = json::array();
    for (std::size_t index = 0; index < kTemplates; ++index) {
        json id = index % 2 ? json(80000 + index) : json(std::to_string(80000 + index));
        data.push_back({{"id", std::move(id)},
                        {"title", "模板 " + std::to_string(index)},
                        {"text", "请家长督促孩子完成今天的练习,并在作业本上签字。第 " + std::to_string(index) + " 条"}});
    }
    return json{{"result", "1"}, {"msg", "成功"}, {"data", std::move(data)}}.dump();
}

// The search screen with a server that answers each page at once with the reply text: the results are
// asked through the screen's paged list and landed by its parser, without the wire.
class AnsweredSearch : public lumesca::TemplateSearchViewController {
  public:
    void answerFirstPage(const std::string& replyText) {
        loadPage(true, [&replyText](const std::string&, lumesca::SuccessBlock success, lumesca::FailedBlock) {
            success(json::parse(replyText));
        });
    }
};

void SearchReplyToTable_ours(benchmark::State& state) {
    const std::string text = searchReplyText();
    const auto search = ui::make<AnsweredSearch>();
    const auto& table = search->tableView();
    for (auto _ : state) {
        search->answerFirstPage(text);
        table->reloadData();
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTemplates));
}
BENCHMARK(SearchReplyToTable_ours)->Name("SearchReply5000/ours")->Unit(benchmark::kMillisecond);

struct RawTemplate {
    std::string id;
    std::string title;
    std::string text;
};

std::string rawText(const json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void SearchReplyToTable_raw(benchmark::State& state) {
    const std::string text = searchReplyText();
    for (auto _ : state) {
        const json reply = json::parse(text);
        std::vector<RawTemplate> rows;
        const auto& data = reply.at("data");
        rows.reserve(data.size());
        for (const auto& element : data) {
            rows.push_back({rawText(element.at("id")), rawText(element.at("title")), rawText(element.at("text"))});
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTemplates));
}
BENCHMARK(SearchReplyToTable_raw)->Name("SearchReply5000/raw")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Screens may open the local database: keep it in a scratch sandbox, never the user's own.
    const auto home =
        std::filesystem::temp_directory_path() / ("lumesca-bench-templates-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("LUMESCA_HOME", home.c_str(), 1);
    const int result = lumesca::bench::runWithRatios(argc, argv);
    std::filesystem::remove_all(home);
    return result;
}
